#include "Canvas.h"

#include <algorithm>
#include <cstdlib>

namespace gfx {

void Canvas::SetPixel(int x, int y, Color c) {
    if (target_->Contains(x, y))
        target_->Set(x, y, ToPixel(c));
}

Color Canvas::GetPixel(int x, int y) const {
    return target_->Contains(x, y) ? ToColor(target_->At(x, y)) : 0;
}

void Canvas::HorizontalSpan(int x1, int x2, int y, Pixel value) {
    if (y < 0 || y >= target_->Height())
        return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, target_->Width());
    if (x1 >= x2)
        return;
    std::fill(target_->Row(y) + x1, target_->Row(y) + x2, value);
}

void Canvas::FillRect(const Rect& r) {
    const Pixel value = ToPixel(brush_);
    const Rect clipped = r.Intersected({0, 0, target_->Width(), target_->Height()});
    for (int y = clipped.top; y < clipped.bottom; ++y)
        HorizontalSpan(clipped.left, clipped.right, y, value);
}

void Canvas::Rectangle(const Rect& r) {
    if (r.Empty())
        return;
    FillRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
    const Pixel pen = ToPixel(pen_);
    HorizontalSpan(r.left, r.right, r.top, pen);
    HorizontalSpan(r.left, r.right, r.bottom - 1, pen);
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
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
    const Rect whole{0, 0, src.Width(), src.Height()};
    CopyRect(whole.Translated(x, y), src, whole);
}

template <typename Write>
void Canvas::Stretch(const Rect& dest, const Bitmap& src, const Rect& source, Write write) {
    if (dest.Empty() || source.Empty())
        return;
    const Rect clipped = dest.Intersected({0, 0, target_->Width(), target_->Height()});
    if (clipped.Empty())
        return;
    const long long dw = dest.Width(), dh = dest.Height();
    const long long sw = source.Width(), sh = source.Height();
    // The source column i * sw / dw advances by a whole step and a remainder per destination
    // column; both widths are positive, so the columns inside src form one interval.
    const long long skipped = clipped.left - dest.left;
    const long long firstColumn = source.left + skipped * sw / dw;
    const long long firstRemainder = skipped * sw % dw;
    const long long step = sw / dw, stepRemainder = sw % dw;
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        const long long sy = source.top + (y - dest.top) * sh / dh;
        if (sy < 0 || sy >= src.Height())
            continue;
        const Pixel* srcRow = src.Row(static_cast<int>(sy));
        Pixel* dstRow = target_->Row(y);
        if (sw == dw) {
            const long long shift = source.left - dest.left;
            const int from = static_cast<int>(std::max<long long>(clipped.left, -shift));
            const int to =
                static_cast<int>(std::min<long long>(clipped.right, src.Width() - shift));
            for (int x = from; x < to; ++x)
                write(dstRow[x], srcRow[x + shift]);
            continue;
        }
        long long sx = firstColumn, remainder = firstRemainder;
        for (int x = clipped.left; x < clipped.right && sx < src.Width(); ++x) {
            if (sx >= 0)
                write(dstRow[x], srcRow[sx]);
            sx += step;
            remainder += stepRemainder;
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
        const Pixel keep = -static_cast<Pixel>(s == keyPixel);
        d = (s & ~keep) | (d & keep);
    });
}

} // namespace gfx
