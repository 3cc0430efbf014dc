#pragma once

#include "platform/gfx/Rect.h"

namespace quib {

// Tab i of the strip covers the columns i * A to (i + 1) * A - 1, A being the width of the
// current tab's picture; the other tabs' picture is placed by its own width.
struct TabStripGeometry {
    int activeWidth = 0; // A
    int customWidth = 0;

    int StripWidth(int tabCount) const { return activeWidth * tabCount; }
    // The tab under x; -1 when the pictures have no width (nothing can be hit).
    int TabAt(int x) const { return activeWidth > 0 ? x / activeWidth : -1; }
    int TabLeft(int index, bool current) const {
        return index * (current ? activeWidth : customWidth);
    }
    gfx::Point CaptionAt(int index) const { return {index * activeWidth + 6, 2}; }
};

} // namespace quib
