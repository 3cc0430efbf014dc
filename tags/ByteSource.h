#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace quib {

// Random access to the bytes of a file or a buffer. Reads never go past the
// end: ReadAt returns how many bytes it delivered and zero-fills the rest of
// the buffer, so a reader can treat missing bytes as zeros where it wants to.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    virtual std::uint64_t Size() const = 0;
    virtual std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) = 0;

    // True when all of buffer could be read at offset.
    bool ReadExact(std::uint64_t offset, std::span<std::uint8_t> buffer) {
        return ReadAt(offset, buffer) == buffer.size();
    }
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes)
        : bytes_(bytes) {}

    std::uint64_t Size() const override { return bytes_.size(); }

    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
        std::size_t n = 0;
        if (offset < bytes_.size())
            n = static_cast<std::size_t>(
                std::min<std::uint64_t>(buffer.size(), bytes_.size() - offset));
        if (n > 0)
            std::memcpy(buffer.data(), bytes_.data() + offset, n);
        // An empty buffer may have no storage at all.
        if (buffer.size() > n)
            std::memset(buffer.data() + n, 0, buffer.size() - n);
        return n;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

} // namespace quib
