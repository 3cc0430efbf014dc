#pragma once

#include "Bitmap.h"
#include "Color.h"
#include "Rect.h"

namespace gfx {

// Draws on a borrowed bitmap with the classic rules: half-open rectangles,
// 1-pixel lines that leave out their end point, nearest-neighbour stretching,
// and every operation clipped to the target (and to the source, for copies).
// Colours are 0x00BBGGRR values.
class Canvas {
public:
    explicit Canvas(Bitmap& target)
        : target_(&target) {}

    Bitmap& Target() { return *target_; }

    void SetPenColor(Color c) { pen_ = c; }
    void SetBrushColor(Color c) { brush_ = c; }
    Color BrushColor() const { return brush_; }
    Point PenPos() const { return penPos_; }

    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;

    // Fills r with the brush.
    void FillRect(const Rect& r);
    // Outlines r with a 1-pixel pen on its outermost pixels and fills the inside with the brush.
    void Rectangle(const Rect& r);
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    // Draws from the pen position towards (x, y), leaving out (x, y), which becomes the pen
    // position.
    void LineTo(int x, int y);

    // Copies the whole of src with its top-left corner at (x, y).
    void Draw(int x, int y, const Bitmap& src);
    // Copies source of src onto dest, scaled to dest (nearest neighbour). Destination pixel
    // (dest.left + i, dest.top + j) takes source pixel
    // (source.left + i * source.Width() / dest.Width(), source.top + j * source.Height() /
    // dest.Height()), the divisions truncating. Pixels whose source lies outside src are left
    // alone.
    void CopyRect(const Rect& dest, const Bitmap& src, const Rect& source);
    // As CopyRect, but source pixels of the colour `key` are not copied.
    void CopyRectTransparent(const Rect& dest, const Bitmap& src, const Rect& source, Color key);

private:
    void HorizontalSpan(int x1, int x2, int y, Pixel value);
    template <typename Write>
    void Stretch(const Rect& dest, const Bitmap& src, const Rect& source, Write write);

    Bitmap* target_;
    Color pen_ = 0;
    Color brush_ = 0xFFFFFF;
    Point penPos_;
};

} // namespace gfx
