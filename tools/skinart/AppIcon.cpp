/*
 * Draws the icon at four times its size with hard edges, then turns each 4 x 4 block into one
 * pixel whose alpha is the share of samples inside the icon. The key colour marks samples outside,
 * so DrawLarge must not draw the icon with it or blend it into an edge.
 */
#include "tools/skinart/AppIcon.h"

#include "tools/skinart/Art.h"
#include "tools/skinart/Palette.h"

namespace quib::skinart {

namespace {

constexpr int kSamples = 4; // per side of a pixel

// The play mark: a triangle pointing right, tested at pixel centres in eighths.
void FillPlayMark(Bitmap& bmp, int size, Pixel color) {
    const int left = size * 40 / 100;
    const int right = size * 72 / 100;
    const int top = size * 30 / 100;
    const int bottom = size * 70 / 100;
    const int middle = (top + bottom) / 2;
    const int half = (bottom - top) / 2;
    for (int y = top; y < bottom; ++y) {
        // The half-height left at this row, as the tip narrows it linearly.
        const int fromMiddle = y >= middle ? y - middle : middle - y - 1;
        // At size 64, middle is 31, half 12, left 25 and right 46, so rows 30 and 31 reach 46,
        // while the top row, 19, reaches 25 + 21 * 1 / 12 = 26. `half` must not be 0.
        const int reach = left + (right - left) * (half - fromMiddle) / half;
        HLine(bmp, left, reach, y, color);
    }
}

Bitmap DrawLarge(int size) {
    using namespace palette;
    Bitmap bmp(size, size);
    FillRect(bmp, {0, 0, size, size}, kKey);
    const int margin = size / 16;
    const Rect body{margin, margin, size - margin, size - margin};
    FillRoundRect(bmp, body, size / 5, kKeyHoverTop, kChassisBottom, Edge::Hard);
    const int inset = size / 7;
    const Rect glass{inset, inset, size - inset, size - inset};
    FillRoundRect(bmp, glass, size / 9, kGlassGrid, kGlass, Edge::Hard);
    FillPlayMark(bmp, size, kAccent);
    return bmp;
}

} // namespace

std::vector<std::uint32_t> DrawAppIcon(int size) {
    const Bitmap large = DrawLarge(size * kSamples);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int covered = 0, r = 0, g = 0, b = 0;
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i) {
                    const Pixel p = large.At(x * kSamples + i, y * kSamples + j);
                    if (p == palette::kKey)
                        continue;
                    ++covered;
                    r += RedOf(p);
                    g += GreenOf(p);
                    b += BlueOf(p);
                }
            // Leaves the pixel at 0, fully transparent, and keeps the average from dividing by
            // zero.
            if (covered == 0)
                continue;
            // Divides by the covered samples only, as straight alpha needs, so the key colour does
            // not tint an edge.
            const auto average = [covered](int sum) {
                return static_cast<std::uint32_t>((sum + covered / 2) / covered);
            };
            // Rounded to nearest: 8 of 16 samples give (8 * 255 + 8) / 16 = 128.
            const auto alpha = static_cast<std::uint32_t>(
                (covered * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
            pixels[static_cast<std::size_t>(y) * size + x] =
                alpha << 24 | average(r) << 16 | average(g) << 8 | average(b);
        }
    return pixels;
}

} // namespace quib::skinart
