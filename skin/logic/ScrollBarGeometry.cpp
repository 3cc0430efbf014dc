/*
 * Converts between scroll positions and pixels on the bar: SliderTop places the slider for a
 * position, and Drag turns a mouse y into a list row and a slider position.
 */
#include "skin/logic/ScrollBarGeometry.h"

#include "skin/logic/RoundHalfEven.h"

namespace quib {

int ScrollBarGeometry::SliderTop(int max, int position) const {
    if (max == 0)
        return up;
    return up + RoundHalfEven(static_cast<double>(Track()) / max * position);
}

bool ScrollBarGeometry::Drag(int y, int max, int listMax, int scrollPos, DragStep& step) const {
    if (max <= 0 || Track() == 0 || height == 40)
        return false;
    const double rowHeight = static_cast<double>(height - 40) / max;
    if (y <= up)
        y = up;
    if (y > height - down - slider)
        y = height - down - slider + 10;
    step.row = RoundHalfEven(y / rowHeight);
    // A row outside the list, or the one already on top, scrolls nothing, yet step.row and
    // step.position are still filled in.
    const bool reachable = step.row >= 0 && step.row <= listMax && step.row != scrollPos;
    step.linesToMove = reachable ? step.row - scrollPos : 0;
    const double offset = y - slider / 2 - down + up / 2;
    step.position = RoundHalfEven(offset / (static_cast<double>(Track()) / max));
    return true;
}

} // namespace quib
