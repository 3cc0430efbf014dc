#pragma once

#include "tags/TagLibReader.h"

#include <optional>
#include <string>
#include <utility>

namespace quib {

// The TagLib fields of one file, read the first time they are asked for, so
// that the title and the album of an item cost at most one read.
class LazyTagFields {
public:
    explicit LazyTagFields(std::string fileName)
        : fileName_(std::move(fileName)) {}

    // nullptr when TagLib cannot read the file.
    const TagFields* Get() {
        if (!read_) {
            read_ = true;
            TagLibReader reader;
            if (reader.ReadFromFile(fileName_))
                fields_ = std::move(reader.Fields);
        }
        return fields_ ? &*fields_ : nullptr;
    }

private:
    std::string fileName_;
    bool read_ = false;
    std::optional<TagFields> fields_;
};

} // namespace quib
