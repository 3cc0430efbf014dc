#pragma once

#include "app/Config.h"
#include "platform/gfx/Rect.h"

#include <vector>

namespace quib {

// Where the stored windows may stand on the screens of this session: every rectangle in
// unscaled skin pixels, as the UI layer reports them.
struct ScreenLayout {
    gfx::Rect workArea;             // of the primary screen
    std::vector<gfx::Rect> screens; // every screen, the primary one included
};

// A resizable window larger than the work area is cut to it, though never below
// minWidth x minHeight; a smaller one keeps its size.
gfx::Rect CutToWorkArea(const gfx::Rect& bounds, int minWidth, int minHeight,
                        const gfx::Rect& workArea);

// A window that no screen shows enough of to grab it by its top rows (its title bar or
// face) comes back onto the primary screen's work area, moved the least distance; a
// window that can be grabbed stays where it is. Of the primary screen only the work area
// counts.
gfx::Rect BringOntoScreens(const gfx::Rect& bounds, const ScreenLayout& layout);

// The stored windows brought onto the screens: the playlist window cut to the work area,
// then either window brought back when it cannot be grabbed. The main window is
// mainWidth x mainHeight.
ConfigValues PlaceOnScreens(ConfigValues values, int mainWidth, int mainHeight,
                            const ScreenLayout& layout);

} // namespace quib
