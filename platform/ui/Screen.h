#pragma once

#include "platform/gfx/Rect.h"

#include <vector>

namespace ui {

// All in unscaled skin pixels of the primary screen.
gfx::Rect PrimaryScreenRect();
// The primary screen without panels and task bars; the whole screen where the window system
// publishes no work area (XWayland has none).
gfx::Rect WorkArea();
// Every screen of the session, the primary one first.
std::vector<gfx::Rect> ScreenRects();
gfx::Point CursorPos();

// The work area a window system reports, or the screen where it reports none that lies on
// the screen.
inline gfx::Rect UsableWorkArea(const gfx::Rect& reported, const gfx::Rect& screen) {
    const bool onScreen = !reported.Empty() && reported.Intersected(screen) == reported;
    return onScreen ? reported : screen;
}

} // namespace ui
