#pragma once

#include "platform/gfx/Rect.h"

namespace quib {

// Tab i of the strip covers the columns (i - F) * A to (i - F + 1) * A - 1, A being the width
// of the current tab's picture and F the first tab in view (the strip scrolls by whole tabs);
// the other tabs' picture is placed by its own width.
struct TabStripGeometry {
    int activeWidth = 0; // A
    int customWidth = 0;
    int firstTab = 0; // F

    int StripWidth(int tabCount) const { return activeWidth * tabCount; }
    // The tab under x; -1 when the pictures have no width (nothing can be hit).
    int TabAt(int x) const { return activeWidth > 0 ? x / activeWidth + firstTab : -1; }
    int TabLeft(int index, bool current) const {
        return (index - firstTab) * (current ? activeWidth : customWidth);
    }
    gfx::Point CaptionAt(int index) const { return {(index - firstTab) * activeWidth + 6, 2}; }
    // How many whole tabs a strip of `room` pixels shows; at least one.
    int TabsInRoom(int room) const {
        return activeWidth > 0 && room >= activeWidth ? room / activeWidth : 1;
    }
};

} // namespace quib
