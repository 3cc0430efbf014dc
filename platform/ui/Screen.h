#pragma once

#include "platform/gfx/Rect.h"

namespace ui {

// All in unscaled skin pixels of the primary screen.
gfx::Rect PrimaryScreenRect();
// The primary screen without panels and task bars.
gfx::Rect WorkArea();
gfx::Point CursorPos();

} // namespace ui
