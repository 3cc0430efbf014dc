#pragma once

#include "platform/gfx/Rect.h"

namespace quib {

// How close, in pixels, an edge must come to a work-area edge to be pulled onto it.
inline constexpr int kSnapDistance = 10;

// A window's proposed bounds pulled onto the work area's edges that lie within kSnapDistance:
// left, then right (so a window about as wide as the work area ends on the right edge), then
// top, then bottom. The size never changes.
gfx::Rect SnapToWorkArea(const gfx::Rect& proposed, const gfx::Rect& workArea);

} // namespace quib
