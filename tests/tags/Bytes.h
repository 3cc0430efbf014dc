/*
 * Collects bytes in one growing vector for the tag tests. The wider writers split their value and
 * pass the low half on first, down to U8, so U32(0x01020304) stores 04 03 02 01. Calls chain
 * because each writer returns the object itself; keep the result of a chain on a temporary by
 * value, not by reference.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quibtest {

// Builds little-endian byte fixtures.
class Bytes {
public:
    Bytes& U8(std::uint8_t v) {
        data_.push_back(v);
        return *this;
    }
    Bytes& U16(std::uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
    Bytes& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Bytes& U64(std::uint64_t v) { return U32(v & 0xFFFFFFFF).U32(v >> 32); }
    Bytes& Text(std::string_view text) {
        data_.insert(data_.end(), text.begin(), text.end());
        return *this;
    }
    // Writes the UTF-16 code units alone, with no byte order mark and no terminator.
    Bytes& Wide(std::u16string_view text) {
        for (char16_t c : text)
            U16(c);
        return *this;
    }
    Bytes& Fill(std::size_t count, std::uint8_t v = 0) {
        data_.insert(data_.end(), count, v);
        return *this;
    }
    Bytes& Append(const std::vector<std::uint8_t>& more) {
        data_.insert(data_.end(), more.begin(), more.end());
        return *this;
    }
    Bytes& Append(const Bytes& more) { return Append(more.data_); }
    // Patching overwrites and never grows the data: offset and the byte after it must already
    // exist, as nothing checks them.
    Bytes& Patch16(std::size_t offset, std::uint16_t v) {
        data_[offset] = static_cast<std::uint8_t>(v);
        data_[offset + 1] = static_cast<std::uint8_t>(v >> 8);
        return *this;
    }
    // Overwrites four bytes at offset with v.
    Bytes& Patch32(std::size_t offset, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data_[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
        return *this;
    }

    std::size_t Size() const { return data_.size(); }
    const std::vector<std::uint8_t>& Data() const { return data_; }

private:
    std::vector<std::uint8_t> data_;
};

} // namespace quibtest
