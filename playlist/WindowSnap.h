#pragma once

#include "platform/gfx/Rect.h"

#include <cstdlib>

namespace quib {

// How close, in pixels, an edge must come to a work-area edge to be pulled onto it, unless
// the settings choose another distance.
inline constexpr int kSnapDistance = 10;
inline constexpr int kMaxSnapDistance = 50;

// The distance in use for both windows (UI thread only); SetSnapDistance brings the value
// into 0 .. kMaxSnapDistance, and 0 turns snapping off.
int SnapDistance();
void SetSnapDistance(int pixels);

// True when positions a and b lie within the snapping distance of each other.
inline bool NearEnoughToSnap(int a, int b) {
    const int distance = SnapDistance();
    return distance > 0 && std::abs(a - b) <= distance;
}

// A window's proposed bounds pulled onto the work area's edges that lie within kSnapDistance:
// left, then right (so a window about as wide as the work area ends on the right edge), then
// top, then bottom. The size never changes.
gfx::Rect SnapToWorkArea(const gfx::Rect& proposed, const gfx::Rect& workArea);

} // namespace quib
