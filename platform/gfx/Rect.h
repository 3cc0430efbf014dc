/*
 * Small value types for integer positions and areas, shared by drawing, copying and comparison;
 * results are plain coordinates that are not normalized.
 */
#pragma once

#include <algorithm>

namespace gfx {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Half-open: covers left <= x < right, top <= y < bottom.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static Rect FromSize(int x, int y, int width, int height) {
        return {x, y, x + width, y + height};
    }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // An inside-out rectangle counts as empty too, which Intersected relies on.
    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    // Without overlap the result may be inside out: [0, 2) with [5, 9) gives left 5 and right 2.
    // Test Empty before using Width or Height.
    Rect Intersected(const Rect& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom)};
    }
    Rect Translated(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace gfx
