/*
 * Applies one pointer move to a rectangle, testing each direction separately, so a refused dx
 * still lets dy through.
 */
#include "playlist/ResizeGrip.h"

namespace quib {

gfx::Rect ResizeStep(const gfx::Rect& rect, int dx, int dy, const gfx::Rect& screen) {
    gfx::Rect r = rect;
    if (r.Width() + dx > kResizeMinWidth && r.right + dx < screen.right)
        r.right += dx;
    if (r.Height() + dy > kResizeMinHeight && r.bottom + dy < screen.bottom)
        r.bottom += dy;
    return r;
}

} // namespace quib
