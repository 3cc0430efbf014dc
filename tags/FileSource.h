#pragma once

#include "platform/os/UniqueFd.h"
#include "tags/ByteSource.h"

#include <string>
#include <vector>

namespace quib {

// A read-only view of a regular file; owns the descriptor. Small reads are
// served from a read-ahead block, as the header walks make many of them.
// Size and modification time are those of the opened file (fstat), not of
// whatever the name points to later.
class FileSource final : public ByteSource {
public:
    FileSource() = default;
    ~FileSource() override = default;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // False when the file cannot be opened or is not a regular file.
    bool Open(const std::string& fileName);
    bool IsOpen() const { return fd_.IsOpen(); }

    // The descriptor, borrowed, for a reader that preads it itself (the audio library's).
    int Descriptor() const { return fd_.Get(); }
    // When the file was last modified, in nanoseconds since the epoch, as of Open.
    std::int64_t ModifiedNs() const { return modifiedNs_; }

    std::uint64_t Size() const override { return size_; }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override;

private:
    std::size_t ReadFromFile(std::uint64_t offset, std::uint8_t* buffer, std::size_t count);

    os::UniqueFd fd_;
    std::uint64_t size_ = 0;
    std::int64_t modifiedNs_ = 0;
    std::vector<std::uint8_t> block_;
    std::uint64_t blockStart_ = 0;
};

} // namespace quib
