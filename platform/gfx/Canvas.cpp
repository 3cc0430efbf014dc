/*
 * Drawing works in pixel values of the target bitmap, so each colour is converted with ToPixel
 * before any pixel is written. Filled rectangles and outlines end in HorizontalSpan, which clips
 * one row at a time, while lines and single pixels test each position against the target. The
 * copies share Stretch, which maps destination pixels back to source pixels and hands each pair to
 * a small write function chosen by the caller. The pen position is the state that carries over
 * between calls: LineTo starts from it and moves it to its end point.
 */
#include "Canvas.h"

#include <algorithm>
#include <cstdlib>

namespace gfx {

void Canvas::SetPixel(int x, int y, Color c) {
    if (target_->Contains(x, y))
        target_->Set(x, y, ToPixel(c));
}

Color Canvas::GetPixel(int x, int y) const {
    // Outside the target the result is 0, the same value that a black pixel gives.
    return target_->Contains(x, y) ? ToColor(target_->At(x, y)) : 0;
}

void Canvas::HorizontalSpan(int x1, int x2, int y, Pixel value) {
    if (y < 0 || y >= target_->Height())
        return;
    // Clipping comes before any pointer is formed, so both ends passed to std::fill stay within
    // the row.
    x1 = std::max(x1, 0);
    x2 = std::min(x2, target_->Width());
    if (x1 >= x2)
        return;
    std::fill(target_->Row(y) + x1, target_->Row(y) + x2, value);
}

void Canvas::FillRect(const Rect& r) {
    const Pixel value = ToPixel(brush_);
    const Rect clipped = r.Intersected({0, 0, target_->Width(), target_->Height()});
    // Without overlap the clipped rectangle may be inside out; then either this loop does not run
    // or HorizontalSpan rejects each row.
    for (int y = clipped.top; y < clipped.bottom; ++y)
        HorizontalSpan(clipped.left, clipped.right, y, value);
}

void Canvas::Rectangle(const Rect& r) {
    if (r.Empty())
        return;
    // With a width or height of 1 or 2 the inside is empty or inverted and nothing is filled, so
    // the outline alone covers r.
    FillRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
    const Pixel pen = ToPixel(pen_);
    HorizontalSpan(r.left, r.right, r.top, pen);
    HorizontalSpan(r.left, r.right, r.bottom - 1, pen);
    // Only the rows inside the target: a rectangle may reach far beyond it.
    const int firstSide = std::max(r.top + 1, 0);
    const int endSide = std::min(r.bottom - 1, target_->Height());
    for (int y = firstSide; y < endSide; ++y) {
        HorizontalSpan(r.left, r.left + 1, y, pen);
        HorizontalSpan(r.right - 1, r.right, y, pen);
    }
}

void Canvas::LineTo(int x, int y) {
    // Bresenham from the pen position; the end point is not drawn.
    int cx = penPos_.x;
    int cy = penPos_.y;
    const int dx = std::abs(x - cx);
    const int dy = -std::abs(y - cy);
    const int sx = cx < x ? 1 : -1;
    const int sy = cy < y ? 1 : -1;
    const Pixel pen = ToPixel(pen_);
    int err = dx + dy;
    while (cx != x || cy != y) {
        if (target_->Contains(cx, cy))
            target_->Set(cx, cy, pen);
        // Both tests use this one value, taken before err changes, so a step can be diagonal. From
        // (0, 0) to (3, 1) err starts at 2 and the pixels drawn are (0, 0), (1, 0) and (2, 1).
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            cx += sx;
        }
        if (e2 <= dx) {
            err += dx;
            cy += sy;
        }
    }
    penPos_ = {x, y};
}

void Canvas::Draw(int x, int y, const Bitmap& src) {
    // Both rectangles have the same size, so Stretch copies without scaling.
    const Rect whole{0, 0, src.Width(), src.Height()};
    CopyRect(whole.Translated(x, y), src, whole);
}

namespace {

// Widens before subtracting: from -2000000000 to 2000000000 is 4000000000, more than an int holds.
// Needs from <= to, or the result wraps to a huge value.
std::uint64_t Length(int from, int to) {
    return static_cast<std::uint64_t>(static_cast<long long>(to) - from);
}

} // namespace

template <typename Write>
void Canvas::Stretch(const Rect& dest, const Bitmap& src, const Rect& source, Write write) {
    if (dest.Empty() || source.Empty())
        return;
    const Rect clipped = dest.Intersected({0, 0, target_->Width(), target_->Height()});
    if (clipped.Empty())
        return;
    // Rectangles may span more than the int range; every length fits in 32 bits unsigned and
    // every product of two lengths in 64.
    const std::uint64_t dw = Length(dest.left, dest.right), dh = Length(dest.top, dest.bottom);
    const std::uint64_t sw = Length(source.left, source.right);
    const std::uint64_t sh = Length(source.top, source.bottom);
    // The source column i * sw / dw advances by a whole step and a remainder per destination
    // column; both widths are positive, so the columns inside src form one interval.
    const std::uint64_t skipped = Length(dest.left, clipped.left);
    // Starts at the first visible column rather than at dest.left, so a destination reaching far
    // to the left costs no extra steps.
    const long long firstColumn = source.left + static_cast<long long>(skipped * sw / dw);
    const std::uint64_t firstRemainder = skipped * sw % dw;
    const long long step = static_cast<long long>(sw / dw);
    const std::uint64_t stepRemainder = sw % dw;
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        const long long sy = source.top + static_cast<long long>(Length(dest.top, y) * sh / dh);
        // The row has no source pixels, so the destination row keeps its contents.
        if (sy < 0 || sy >= src.Height())
            continue;
        const Pixel* srcRow = src.Row(static_cast<int>(sy));
        Pixel* dstRow = target_->Row(y);
        if (sw == dw) {
            const long long shift = 0LL + source.left - dest.left;
            // These bounds keep x + shift within [0, src.Width()), so the loop needs no test per
            // pixel.
            const long long from = std::max<long long>(clipped.left, -shift);
            const long long to = std::min<long long>(clipped.right, src.Width() - shift);
            for (long long x = from; x < to; ++x)
                write(dstRow[x], srcRow[x + shift]);
            continue;
        }
        long long sx = firstColumn;
        std::uint64_t remainder = firstRemainder;
        // sx never decreases, so the first column past the right edge of src ends the row, while
        // negative columns are merely stepped over.
        for (int x = clipped.left; x < clipped.right && sx < src.Width(); ++x) {
            if (sx >= 0)
                write(dstRow[x], srcRow[sx]);
            sx += step;
            remainder += stepRemainder;
            // Carries the remainder into a whole column. Stretching 5 columns onto 3 gives step 1
            // and remainder 2, so sx runs 0, 1, 3, the same as i * 5 / 3.
            if (remainder >= dw) {
                remainder -= dw;
                ++sx;
            }
        }
    }
}

void Canvas::CopyRect(const Rect& dest, const Bitmap& src, const Rect& source) {
    Stretch(dest, src, source, [](Pixel& d, Pixel s) { d = s; });
}

void Canvas::CopyRectTransparent(const Rect& dest, const Bitmap& src, const Rect& source,
                                 Color key) {
    const Pixel keyPixel = ToPixel(key);
    // A mask rather than a branch: key pixels are scattered in pictures and mispredict.
    Stretch(dest, src, source, [keyPixel](Pixel& d, Pixel s) {
        // Negating 1 gives all bits set and negating 0 gives none, so d keeps its old value
        // exactly where s is the key.
        const Pixel keep = -static_cast<Pixel>(s == keyPixel);
        d = (s & ~keep) | (d & keep);
    });
}

} // namespace gfx
