/*
 * Helpers that build the two sides of a decoding test: expected pictures from lists of 0xRRGGBB
 * values, and stored pixel bytes in file order. Dump turns a bitmap into text, so a failed
 * comparison shows its pixels.
 */
#pragma once

// Pictures and byte helpers shared by the BMP decoding tests.

#include "platform/gfx/Bitmap.h"
#include "tests/platform/gfx/BmpBuilder.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace gfxtest {

using gfx::Bitmap;
using gfx::Pixel;

// Derives the height from the number of pixels, which must fill whole rows because the entire list
// is copied. Ten pixels at width 5 give two rows, and width 0 avoids the division.
inline Bitmap Picture(int width, const std::vector<Pixel>& pixels) {
    const int height = width == 0 ? 0 : static_cast<int>(pixels.size()) / width;
    Bitmap b(width, height);
    std::copy(pixels.begin(), pixels.end(), b.Pixels().begin());
    return b;
}

// Gives, for example, "2x1: 123456 00FF00".
inline std::string Dump(const Bitmap& b) {
    std::string s = std::to_string(b.Width()) + "x" + std::to_string(b.Height()) + ":";
    char buf[16];
    for (Pixel p : b.Pixels()) {
        std::snprintf(buf, sizeof buf, " %06X", p);
        s += buf;
    }
    return s;
}

// Lowest byte first, so 0x123456 becomes 56 34 12. Row padding is left to PaddedRows.
inline Bytes Bgr(std::initializer_list<Pixel> pixels) {
    Bytes b;
    for (Pixel p : pixels)
        b.insert(b.end(), {std::uint8_t(p), std::uint8_t(p >> 8), std::uint8_t(p >> 16)});
    return b;
}

inline Bytes Words16(std::initializer_list<std::uint16_t> values) {
    Bytes b;
    for (auto v : values)
        Put(b, b.size(), v, 2);
    return b;
}

inline Bytes Words32(std::initializer_list<std::uint32_t> values) {
    Bytes b;
    for (auto v : values)
        Put(b, b.size(), v, 4);
    return b;
}

// Five pixels a row so that 24-bit rows need padding and run past the four-pixel groups.
inline const std::vector<Pixel> kTop = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000};
inline const std::vector<Pixel> kBottom = {0x123456, 0x808080, 0x010203, 0xFEDCBA, 0x00FF7F};

inline std::vector<Pixel> TopThenBottom() {
    std::vector<Pixel> v = kTop;
    v.insert(v.end(), kBottom.begin(), kBottom.end());
    return v;
}

// Height should be 2 or -2, as there are two rows. The sign picks the storage order, so both
// describe the same picture.
inline BmpFields Rgb24(int height) {
    BmpFields f;
    f.width = 5;
    f.height = height;
    // These values must match kTop and kBottom, from which the expected picture is made.
    const Bytes top = Bgr({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000});
    const Bytes bottom = Bgr({0x123456, 0x808080, 0x010203, 0xFEDCBA, 0x00FF7F});
    f.pixels = height < 0 ? PaddedRows({top, bottom}) : PaddedRows({bottom, top});
    return f;
}

} // namespace gfxtest
