#include "playlist/PlayListSnap.h"

#include "playlist/WindowSnap.h"

namespace quib {

gfx::Point SnapPlayList(const gfx::Rect& proposed, const gfx::Rect& workArea,
                        const gfx::Rect& mainWindow, int currentWidth) {
    const gfx::Rect snapped = SnapToWorkArea(proposed, workArea);
    int x = snapped.left;
    const int y = snapped.top;
    // Docking compares screen positions with screen positions, so it works the same whether
    // or not a panel takes the work area's top-left corner.
    const gfx::Rect& m = mainWindow;
    if (NearEnoughToSnap(m.right, x) && y >= m.top - SnapDistance() && y <= m.bottom)
        x = m.right;
    if (NearEnoughToSnap(m.left, x))
        x = m.left;
    if (NearEnoughToSnap(m.left - currentWidth, x))
        x = m.left - currentWidth;
    return {x, y};
}

} // namespace quib
