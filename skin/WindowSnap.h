#pragma once

#include "platform/gfx/Rect.h"

#include <cstdlib>

namespace quib {

// How close, in pixels, an edge must come to a work-area edge to be pulled onto it.
inline constexpr int kSnapDistance = 10;

// True when positions a and b lie within kSnapDistance of each other.
inline bool NearEnoughToSnap(int a, int b) {
    return std::abs(a - b) <= kSnapDistance;
}

// A window's proposed bounds pulled onto the work area's edges that lie within kSnapDistance:
// left, then right (so a window about as wide as the work area ends on the right edge), then
// top, then bottom. The size never changes.
gfx::Rect SnapToWorkArea(const gfx::Rect& proposed, const gfx::Rect& workArea);

} // namespace quib
