#pragma once

#include "tags/ByteSource.h"

#include <taglib/tiostream.h>

#include <string>

namespace quib {

// TagLib's view of a byte source: read-only, every write refused. TagLib
// then reads files through the same bounded, non-blocking opens as the
// player's own tag readers, and bytes in memory the same way as files.
class TagLibStream final : public TagLib::IOStream {
public:
    // Borrows source, which outlives the stream; name lends its extension.
    TagLibStream(ByteSource& source, std::string name)
        : source_(source)
        , name_(std::move(name)) {}

    TagLib::FileName name() const override { return name_.c_str(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position p) override;
    long tell() const override { return position_; }
    long length() override;
    void truncate(long) override {}

private:
    ByteSource& source_;
    std::string name_;
    long position_ = 0;
};

} // namespace quib
