/*
 * Draws pixel art into bitmaps with integer arithmetic only. Lines and gradients end in FillRect,
 * which clips to the bitmap; rounded shapes and sprites go pixel by pixel through Plot or
 * BlendPixel, which ignore points outside it, so callers may draw across the edges. Rectangles
 * exclude their right and bottom sides.
 */
#include "tools/skinart/Art.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace quib::skinart {

namespace {

// Scales by den before dividing, so the result is rounded once, half up: 0 to 255 at 1/2 gives
// scaled 255 and (510 + 2) / 4 = 128. `den` must not be 0.
int MixChannel(int a, int b, int num, int den) {
    const int scaled = a * den + (b - a) * num;
    return (2 * scaled + den) / (2 * den);
}

// Whether the point (sx, sy), in eighths of a pixel, lies in the rounded rectangle.
bool InsideRounded(const Rect& r, int radius, int sx, int sy) {
    const int left = 8 * r.left, top = 8 * r.top, right = 8 * r.right, bottom = 8 * r.bottom;
    if (sx < left || sx >= right || sy < top || sy >= bottom)
        return false;
    const int rr = 8 * radius;
    // Picks the corner centre's coordinate only where the point lies in a corner band; elsewhere
    // the distance is 0. With left 0 and radius 2, rr is 16, so sx 4 gives cx 16 and dx -12.
    const int cx = sx < left + rr ? left + rr : (sx >= right - rr ? right - rr : sx);
    const int cy = sy < top + rr ? top + rr : (sy >= bottom - rr ? bottom - rr : sy);
    const std::int64_t dx = sx - cx, dy = sy - cy;
    return dx * dx + dy * dy <= static_cast<std::int64_t>(rr) * rr;
}

} // namespace

Pixel Mix(Pixel a, Pixel b, int num, int den) {
    return Rgb(MixChannel(RedOf(a), RedOf(b), num, den),
               MixChannel(GreenOf(a), GreenOf(b), num, den),
               MixChannel(BlueOf(a), BlueOf(b), num, den));
}

Pixel Lighten(Pixel p, int amount) {
    auto channel = [amount](int c) { return std::clamp(c + amount, 0, 255); };
    return Rgb(channel(RedOf(p)), channel(GreenOf(p)), channel(BlueOf(p)));
}

void Plot(Bitmap& bmp, int x, int y, Pixel color) {
    if (bmp.Contains(x, y))
        bmp.Set(x, y, color);
}

void BlendPixel(Bitmap& bmp, int x, int y, Pixel color, int num, int den) {
    if (bmp.Contains(x, y))
        bmp.Set(x, y, Mix(bmp.At(x, y), color, num, den));
}

void FillRect(Bitmap& bmp, const Rect& r, Pixel color) {
    const Rect c = r.Intersected({0, 0, bmp.Width(), bmp.Height()});
    for (int y = c.top; y < c.bottom; ++y)
        std::fill(bmp.Row(y) + c.left, bmp.Row(y) + c.right, color);
}

void HLine(Bitmap& bmp, int x1, int x2, int y, Pixel color) {
    FillRect(bmp, {x1, y, x2, y + 1}, color);
}

void VLine(Bitmap& bmp, int x, int y1, int y2, Pixel color) {
    FillRect(bmp, {x, y1, x + 1, y2}, color);
}

void FillVerticalGradient(Bitmap& bmp, const Rect& r, Pixel top, Pixel bottom) {
    // Height minus one makes the last row exactly `bottom`; the minimum of 1 avoids dividing by
    // zero on a single row.
    const int span = std::max(r.Height() - 1, 1);
    for (int y = r.top; y < r.bottom; ++y)
        HLine(bmp, r.left, r.right, y, Mix(top, bottom, y - r.top, span));
}

// Samples a 4 x 4 grid at eighths 1, 3, 5 and 7, the centres of quarter pixels, so the result runs
// from 0 to 16.
int RoundRectCoverage(const Rect& r, int radius, int x, int y) {
    int covered = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            covered += InsideRounded(r, radius, 8 * x + 2 * i + 1, 8 * y + 2 * j + 1) ? 1 : 0;
    return covered;
}

void FillRoundRect(Bitmap& bmp, const Rect& r, int radius, Pixel top, Pixel bottom, Edge edge,
                   int gradientRows) {
    const int rows = gradientRows > 0 ? gradientRows : r.Height();
    const int span = std::max(rows - 1, 1);
    for (int y = r.top; y < r.bottom; ++y) {
        // With gradientRows below the height, rows past the gradient keep `bottom`; with more, the
        // fill shows only the start of it.
        const Pixel color = Mix(top, bottom, std::min(y - r.top, span), span);
        for (int x = r.left; x < r.right; ++x) {
            if (edge == Edge::Hard) {
                if (InsideRounded(r, radius, 8 * x + 4, 8 * y + 4))
                    Plot(bmp, x, y, color);
                continue;
            }
            // Partly covered pixels mix with what is already there, so the background has to be
            // drawn first.
            const int covered = RoundRectCoverage(r, radius, x, y);
            if (covered == 16)
                Plot(bmp, x, y, color);
            else if (covered > 0)
                BlendPixel(bmp, x, y, color, covered, 16);
        }
    }
}

// An odd d rounds the radius down: 5 gives 2, leaving a one-pixel straight run on each side.
void FillDisc(Bitmap& bmp, int x, int y, int d, Pixel color) {
    FillRoundRect(bmp, {x, y, x + d, y + d}, d / 2, color, color, Edge::Smooth);
}

int SpriteWidth(const Sprite& sprite) {
    std::size_t width = 0;
    for (const auto& row : sprite)
        width = std::max(width, row.size());
    return static_cast<int>(width);
}

// Characters without an ink leave the bitmap as it is; if two inks share a key, the later one
// wins.
void Stamp(Bitmap& bmp, int x, int y, const Sprite& sprite, const std::vector<Ink>& inks) {
    for (int j = 0; j < SpriteHeight(sprite); ++j) {
        const std::string& row = sprite[j];
        for (int i = 0; i < static_cast<int>(row.size()); ++i)
            for (const Ink& ink : inks)
                if (ink.key == row[i])
                    Plot(bmp, x + i, y + j, ink.color);
    }
}

void Stamp(Bitmap& bmp, int x, int y, const Sprite& sprite, Pixel color) {
    for (int j = 0; j < SpriteHeight(sprite); ++j) {
        const std::string& row = sprite[j];
        for (int i = 0; i < static_cast<int>(row.size()); ++i)
            if (row[i] != '.' && row[i] != ' ')
                Plot(bmp, x + i, y + j, color);
    }
}

// Pixels of `r` outside `src` keep the value a new Bitmap starts with.
Bitmap Crop(const Bitmap& src, const Rect& r) {
    Bitmap out(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            if (src.Contains(r.left + x, r.top + y))
                out.Set(x, y, src.At(r.left + x, r.top + y));
    return out;
}

void Paste(Bitmap& dest, int x, int y, const Bitmap& src) {
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            Plot(dest, x + i, y + j, src.At(i, j));
}

Bitmap JoinFrames(const std::vector<Bitmap>& frames) {
    if (frames.empty())
        return {};
    const int w = frames.front().Width(), h = frames.front().Height();
    Bitmap strip(w * static_cast<int>(frames.size()), h);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Each frame must match the first, or Paste would run into the next frame's place or leave
        // a gap.
        if (frames[i].Width() != w || frames[i].Height() != h)
            throw std::logic_error("JoinFrames: frames of different sizes");
        Paste(strip, w * static_cast<int>(i), 0, frames[i]);
    }
    return strip;
}

} // namespace quib::skinart
