/*
 * Derives a small set of window colours from two skin pictures by averaging their pixels. The
 * window colour is settled first, because its brightness then decides both the text colour and
 * which way the field shade moves.
 */
#include "skin/files/SkinPalette.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace quib {

namespace {

// The mean colour of the pixels that are not `skip`, or nothing when there are none.
std::optional<gfx::Color> MeanColour(const gfx::Bitmap& picture, std::optional<gfx::Pixel> skip) {
    std::uint64_t r = 0, g = 0, b = 0, n = 0;
    for (const gfx::Pixel p : picture.Pixels()) {
        // Only the three colour bytes are compared, so a differing top byte does not hide a key
        // pixel.
        if (skip && (p & 0xFFFFFF) == (*skip & 0xFFFFFF))
            continue;
        r += (p >> 16) & 0xFF;
        g += (p >> 8) & 0xFF;
        b += p & 0xFF;
        ++n;
    }
    if (n == 0)
        return std::nullopt;
    return gfx::RGB(std::uint8_t(r / n), std::uint8_t(g / n), std::uint8_t(b / n));
}

int Luma(gfx::Color c) {
    // The weights add up to 1000, so the result stays within 0 to 255; pure green gives 149.
    return (299 * gfx::RedOf(c) + 587 * gfx::GreenOf(c) + 114 * gfx::BlueOf(c)) / 1000;
}

gfx::Color Shifted(gfx::Color c, int by) {
    auto part = [by](int v) { return std::uint8_t(std::clamp(v + by, 0, 255)); };
    return gfx::RGB(part(gfx::RedOf(c)), part(gfx::GreenOf(c)), part(gfx::BlueOf(c)));
}

} // namespace

SkinPalette PaletteOf(const gfx::Bitmap& face, const gfx::Bitmap& accent) {
    SkinPalette palette;
    if (!face.Empty())
        if (const auto mean = MeanColour(face, face.At(0, 0)))
            palette.window = *mean;
    if (const auto mean = MeanColour(accent, std::nullopt))
        palette.accent = *mean;
    // The default window of 64, 64, 64 has luma 64, so it gets white text and a field of 40.
    const bool dark = Luma(palette.window) < 128;
    palette.text = dark ? gfx::RGB(255, 255, 255) : gfx::RGB(0, 0, 0);
    palette.field = Shifted(palette.window, dark ? -24 : 24);
    return palette;
}

} // namespace quib
