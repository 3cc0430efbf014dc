#pragma once

#include "platform/os/UniqueFd.h"
#include "tags/ByteSource.h"

#include <string>
#include <vector>

namespace quib {

// A read-only view of a regular file; owns the descriptor. Small reads are
// served from a read-ahead block, as the header walks make many of them.
class FileSource final : public ByteSource {
public:
    FileSource() = default;
    ~FileSource() override = default;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // False when the file cannot be opened or is not a regular file.
    bool Open(const std::string& fileName);
    bool IsOpen() const { return fd_.IsOpen(); }

    std::uint64_t Size() const override { return size_; }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override;

private:
    std::size_t ReadFromFile(std::uint64_t offset, std::uint8_t* buffer, std::size_t count);

    os::UniqueFd fd_;
    std::uint64_t size_ = 0;
    std::vector<std::uint8_t> block_;
    std::uint64_t blockStart_ = 0;
};

} // namespace quib
