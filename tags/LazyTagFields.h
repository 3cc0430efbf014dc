#pragma once

#include "tags/ByteSource.h"
#include "tags/TagLibReader.h"

#include <optional>
#include <string>
#include <utility>

namespace quib {

// The TagLib fields of one file, read the first time they are asked for, so
// that the title and the album of an item cost at most one read.
class LazyTagFields {
public:
    // Opens the file by name when first asked.
    explicit LazyTagFields(std::string fileName)
        : fileName_(std::move(fileName)) {}
    // Reads through `source` (borrowed, outliving this object), an open file
    // of that name: no open of its own.
    LazyTagFields(ByteSource& source, std::string fileName)
        : source_(&source)
        , fileName_(std::move(fileName)) {}

    // nullptr when TagLib cannot read the file.
    const TagFields* Get() {
        if (!read_) {
            read_ = true;
            TagLibReader reader;
            const bool ok =
                source_ ? reader.ReadFrom(*source_, fileName_) : reader.ReadFromFile(fileName_);
            if (ok)
                fields_ = std::move(reader.Fields);
        }
        return fields_ ? &*fields_ : nullptr;
    }

private:
    ByteSource* source_ = nullptr;
    std::string fileName_;
    bool read_ = false;
    std::optional<TagFields> fields_;
};

} // namespace quib
