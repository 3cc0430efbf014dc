#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Little-endian integers in byte buffers, the way the file formats the program reads store
// them. The pointer forms leave bounds to the caller; the span forms take the bytes at `at`
// through span::subspan, so that a checked build catches a read past the end.
namespace bytes {

inline std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return Le16(b.subspan(at, 2).data());
}

inline std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return Le32(b.subspan(at, 4).data());
}

inline void PutLe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutLe32(std::uint8_t* p, std::uint32_t v) {
    PutLe16(p, static_cast<std::uint16_t>(v));
    PutLe16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

} // namespace bytes
