/*
 * Packs and unpacks colour values and converts them to and from bitmap pixels, which hold red and
 * blue in swapped places.
 */
#pragma once

#include "Bitmap.h"

#include <cstdint>

namespace gfx {

// The program's colour values: 0x00BBGGRR, red in the low byte.
using Color = std::uint32_t;

constexpr Color RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}
constexpr std::uint8_t RedOf(Color c) {
    return c & 0xFF;
}
constexpr std::uint8_t GreenOf(Color c) {
    return (c >> 8) & 0xFF;
}
constexpr std::uint8_t BlueOf(Color c) {
    return (c >> 16) & 0xFF;
}

// Color 0x112233 becomes pixel 0x332211; the top byte of c is dropped.
constexpr Pixel ToPixel(Color c) {
    return (static_cast<Pixel>(RedOf(c)) << 16) | (static_cast<Pixel>(GreenOf(c)) << 8) | BlueOf(c);
}
constexpr Color ToColor(Pixel p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

} // namespace gfx
