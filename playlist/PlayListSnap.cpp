#include "playlist/PlayListSnap.h"

#include <cstdlib>

namespace quib {

namespace {
constexpr int kSnapDistance = 10;

bool Near(int a, int b) {
    return std::abs(a - b) <= kSnapDistance;
}
} // namespace

gfx::Point SnapPlayList(const gfx::Rect& proposed, const gfx::Rect& workArea,
                        const gfx::Rect& mainWindow, int currentWidth) {
    const int cx = proposed.Width(), cy = proposed.Height();
    int x = proposed.left, y = proposed.top;
    if (Near(workArea.left, x))
        x = workArea.left;
    if (Near(workArea.right - cx, x))
        x = workArea.right - cx;
    if (Near(workArea.top, y))
        y = workArea.top;
    if (Near(workArea.bottom - cy, y))
        y = workArea.bottom - cy;
    // Docking compares screen positions with screen positions, so it works the same whether
    // or not a panel takes the work area's top-left corner.
    const gfx::Rect& m = mainWindow;
    if (Near(m.right, x) && y >= m.top - kSnapDistance && y <= m.bottom)
        x = m.right;
    if (Near(m.left, x))
        x = m.left;
    if (Near(m.left - currentWidth, x))
        x = m.left - currentWidth;
    return {x, y};
}

} // namespace quib
