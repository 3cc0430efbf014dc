#pragma once

#include "platform/gfx/Rect.h"

#include <optional>

class QWidget;

namespace ui {

// Where the window system really put a top-level widget's client area, asked of the X
// server; nullopt on platforms that cannot be asked. Where the window manager moves a
// reparented window without telling it (an XWayland window manager's interactive move), the
// toolkit's idea of the position stays behind; this is the truth. A round trip: not for
// every frame.
std::optional<gfx::Point> RealWindowOrigin(const QWidget& topLevel);

} // namespace ui
