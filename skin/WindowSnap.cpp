/*
 * Works out a snapped left and top position, then rebuilds the rectangle with its original size.
 */
#include "skin/WindowSnap.h"

#include <cstdlib>

namespace quib {

namespace {

bool Near(int a, int b) {
    return std::abs(a - b) <= kSnapDistance;
}

} // namespace

gfx::Rect SnapToWorkArea(const gfx::Rect& proposed, const gfx::Rect& workArea) {
    const int width = proposed.Width();
    const int height = proposed.Height();
    int x = proposed.left;
    int y = proposed.top;
    if (Near(x, workArea.left))
        x = workArea.left;
    // Tests the x that may just have moved: in a work area from 0 to 1000, a 995-wide window at 3
    // goes to 0 and then to 5.
    if (Near(workArea.right - width, x))
        x = workArea.right - width;
    if (Near(y, workArea.top))
        y = workArea.top;
    if (Near(workArea.bottom - height, y))
        y = workArea.bottom - height;
    return gfx::Rect::FromSize(x, y, width, height);
}

} // namespace quib
