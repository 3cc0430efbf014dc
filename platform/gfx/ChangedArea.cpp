/*
 * Compares two bitmaps row by row and widens one bounding rectangle around each row that differs.
 */
#include "platform/gfx/ChangedArea.h"

#include <algorithm>

namespace gfx {

Rect ChangedArea(const Bitmap& before, const Bitmap& after) {
    if (before.Width() != after.Width() || before.Height() != after.Height())
        return Rect::FromSize(0, 0, after.Width(), after.Height());
    // Starts inside out, so the first differing row sets every side.
    Rect area{after.Width(), after.Height(), 0, 0};
    for (int y = 0; y < after.Height(); ++y) {
        const Pixel* was = before.Row(y);
        const Pixel* now = after.Row(y);
        if (std::equal(now, now + after.Width(), was))
            continue;
        int left = 0;
        // Needs no bounds test: the row is known to differ, so both scans stop at a differing
        // pixel.
        while (now[left] == was[left])
            ++left;
        int right = after.Width();
        while (now[right - 1] == was[right - 1])
            --right;
        area = {std::min(area.left, left), std::min(area.top, y), std::max(area.right, right),
                y + 1};
    }
    return area.Empty() ? Rect{} : area;
}

} // namespace gfx
