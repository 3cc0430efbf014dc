/*
 * Holds the snapping distance that every call here shares, and moves a proposed rectangle onto
 * nearby work-area edges without resizing it.
 */
#include "playlist/WindowSnap.h"

#include <algorithm>

namespace quib {

namespace {
int snapDistance = kSnapDistance;
}

int SnapDistance() {
    return snapDistance;
}

void SetSnapDistance(int pixels) {
    snapDistance = std::clamp(pixels, 0, kMaxSnapDistance);
}

gfx::Rect SnapToWorkArea(const gfx::Rect& proposed, const gfx::Rect& workArea) {
    const int width = proposed.Width();
    const int height = proposed.Height();
    int x = proposed.left;
    int y = proposed.top;
    if (NearEnoughToSnap(x, workArea.left))
        x = workArea.left;
    // Tests x after the left edge may have moved it: with a work area 0 to 1000, width 995 and
    // distance 10, x = 3 becomes 0, then 5.
    if (NearEnoughToSnap(workArea.right - width, x))
        x = workArea.right - width;
    if (NearEnoughToSnap(y, workArea.top))
        y = workArea.top;
    if (NearEnoughToSnap(workArea.bottom - height, y))
        y = workArea.bottom - height;
    return gfx::Rect::FromSize(x, y, width, height);
}

} // namespace quib
