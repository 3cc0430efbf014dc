#pragma once

#include "platform/gfx/Bitmap.h"

#include <array>
#include <cstdint>
#include <span>

namespace gfx {

enum class DibCompression { None, Rle8, Rle4, BitFields };

// One colour channel of a bit-field pixel: table[(pixel >> shift) & indexMask] is its 8-bit
// value. Channels wider than 8 bits keep their top 8 bits; narrower ones are scaled up.
struct DibChannel {
    std::uint32_t shift = 0;
    std::uint32_t indexMask = 0;
    std::array<std::uint8_t, 256> table{};
};

// What an info header (and the masks and colour table that follow it) says about the pixel
// rows, checked for consistency and against the limits before any pixel is read.
struct DibHeader {
    std::uint32_t headerSize = 0;
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    DibCompression compression = DibCompression::None;
    std::int64_t stride = 0;              // bytes per stored row, padded to 32 bits
    std::array<DibChannel, 3> channels{}; // red, green, blue; bit-field pixels only
    // 2^bitCount entries for indexed pixels; entries the file does not give are black.
    std::array<Pixel, 256> palette{};
};

// Parses the info header at the start of `infoAndColours`. Throws BmpError.
DibHeader ParseDibHeader(std::span<const std::uint8_t> infoAndColours, std::int64_t maxPixels);

} // namespace gfx
