/*
 * Composes mock-up pictures in memory from skin bitmaps. Cropping yields a new bitmap, while the
 * drawing steps change the target they are given, so later calls paint over earlier ones. Nothing
 * is kept between calls.
 */
#include "tools/skinpreview/PreviewDraw.h"

#include "platform/gfx/Canvas.h"
#include "tools/skinart/Art.h"

namespace quib::skinpreview {

using gfx::Bitmap;
using gfx::Rect;

// A button strip's frame `index`, frame width = strip width div frame count.
Bitmap Frame(const Bitmap& strip, int frames, int index) {
    // Integer division leaves out spare columns: a strip 100 wide with 3 frames gives 33, so frame
    // 2 starts at 66 and column 99 belongs to no frame.
    const int w = strip.Width() / frames;
    return skinart::Crop(strip, Rect::FromSize(index * w, 0, w, strip.Height()));
}

void Place(Bitmap& target, int x, int y, const Bitmap& src) {
    gfx::Canvas(target).Draw(x, y, src);
}

void Stretch(Bitmap& target, const Rect& dest, const Bitmap& src) {
    gfx::Canvas(target).CopyRect(dest, src, {0, 0, src.Width(), src.Height()});
}

// Glyph text from a strip of cells, the way the time and bit-rate displays draw it.
void GlyphText(Bitmap& target, int x, int y, const std::string& text, const Bitmap& strip,
               const std::string& cells, int cellW, int cellH) {
    gfx::Canvas canvas(target);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // With cellW 9, a character found at position 4 of cells is read from x 36 of the strip,
        // and the text's third character lands at x + 18.
        const auto cell = static_cast<int>(cells.find(text[i]));
        canvas.CopyRectTransparent(Rect::FromSize(x + cellW * static_cast<int>(i), y, cellW, cellH),
                                   strip, Rect::FromSize(cellW * cell, 0, cellW, cellH),
                                   gfx::ToColor(kMagenta));
    }
}

void KeyCut(Bitmap& out, const Bitmap& window, int ox, int oy, const Rect& band, gfx::Pixel key) {
    // The band is in window coordinates, right and bottom exclusive; parts beyond the window are
    // skipped.
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x)
            if (window.Contains(x, y) && window.At(x, y) == key)
                out.Set(ox + x, oy + y, kDesktop);
}

Bitmap OnDesktop(const Bitmap& window) {
    constexpr int kMargin = 10;
    Bitmap out(window.Width() + 2 * kMargin, window.Height() + 2 * kMargin, kDesktop);
    Place(out, kMargin, kMargin, window);
    return out;
}

} // namespace quib::skinpreview
