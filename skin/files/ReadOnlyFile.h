#pragma once

#include "platform/os/UniqueFd.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quib {

// A regular file opened read-only, with its own position. Failures raise FileOpenError
// (Open) or FileReadError (Seek, Read), naming the file.
class ReadOnlyFile {
public:
    static ReadOnlyFile Open(const std::string& path);

    ReadOnlyFile(ReadOnlyFile&& other) noexcept = default;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept = default;

    const std::string& Path() const { return path_; }
    // The size when the file was opened.
    std::int64_t Size() const { return size_; }
    std::int64_t Position() const { return position_; }
    std::int64_t BytesLeft() const { return size_ > position_ ? size_ - position_ : 0; }

    void Seek(std::int64_t offset);
    // Fills `out` unless the file ends first; returns the number of bytes read.
    std::size_t Read(std::span<std::uint8_t> out);

private:
    ReadOnlyFile(std::string path, os::UniqueFd fd, std::int64_t size);

    std::string path_;
    os::UniqueFd fd_;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
};

} // namespace quib
