#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

// Small raster helpers for drawing the default skin. Everything works in 0x00RRGGBB pixels
// and in integer arithmetic, so the same sources give the same bytes on every machine.
namespace quib::skinart {

using gfx::Bitmap;
using gfx::Pixel;
using gfx::Rect;

constexpr Pixel Rgb(int r, int g, int b) {
    return (static_cast<Pixel>(r) << 16) | (static_cast<Pixel>(g) << 8) | static_cast<Pixel>(b);
}
constexpr int RedOf(Pixel p) {
    return (p >> 16) & 0xFF;
}
constexpr int GreenOf(Pixel p) {
    return (p >> 8) & 0xFF;
}
constexpr int BlueOf(Pixel p) {
    return p & 0xFF;
}

// a + (b - a) * num / den per channel, rounded half up.
Pixel Mix(Pixel a, Pixel b, int num, int den);
// Adds `amount` to every channel, clamped to 0..255.
Pixel Lighten(Pixel p, int amount);

void FillRect(Bitmap& bmp, const Rect& r, Pixel color);
void HLine(Bitmap& bmp, int x1, int x2, int y, Pixel color); // x1 <= x < x2
void VLine(Bitmap& bmp, int x, int y1, int y2, Pixel color); // y1 <= y < y2
void Plot(Bitmap& bmp, int x, int y, Pixel color);
void BlendPixel(Bitmap& bmp, int x, int y, Pixel color, int num, int den);
// Rows of r go from `top` to `bottom` in colour, evenly.
void FillVerticalGradient(Bitmap& bmp, const Rect& r, Pixel top, Pixel bottom);

// How a rounded shape treats its corner pixels.
enum class Edge {
    Hard,   // a pixel is in when its centre is: for edges against the key colour
    Smooth, // partly covered pixels are blended with what lies beneath
};

// Fills r with rounded corners of the given radius; each row takes the colour of a
// top-to-bottom gradient (pass the same colour twice for a flat fill) that runs over the
// first `gradientRows` rows (all of them when 0), the rows below keeping `bottom`.
void FillRoundRect(Bitmap& bmp, const Rect& r, int radius, Pixel top, Pixel bottom, Edge edge,
                   int gradientRows = 0);
// Covered part of pixel (x, y) of a rounded rectangle, in sixteenths.
int RoundRectCoverage(const Rect& r, int radius, int x, int y);

// A filled circle of diameter d with top-left corner (x, y), smooth against what lies beneath.
void FillDisc(Bitmap& bmp, int x, int y, int d, Pixel color);

// Pixel art: one string per row; each character is looked up in the palette, and a
// character the palette does not hold (such as '.') leaves the pixel alone.
struct Ink {
    char key;
    Pixel color;
};
using Sprite = std::vector<std::string>;
int SpriteWidth(const Sprite& sprite);
inline int SpriteHeight(const Sprite& sprite) {
    return static_cast<int>(sprite.size());
}
void Stamp(Bitmap& bmp, int x, int y, const Sprite& sprite, const std::vector<Ink>& inks);
void Stamp(Bitmap& bmp, int x, int y, const Sprite& sprite, Pixel color); // every non-'.' pixel

Bitmap Crop(const Bitmap& src, const Rect& r); // parts outside src come out black
void Paste(Bitmap& dest, int x, int y, const Bitmap& src);
// Lays frames side by side into one strip; every frame must have the size of the first.
Bitmap JoinFrames(const std::vector<Bitmap>& frames);

} // namespace quib::skinart
