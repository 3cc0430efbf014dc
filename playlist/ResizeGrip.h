#pragma once

#include "platform/gfx/Rect.h"

namespace quib {

// The smallest width and height the resize grip can reach are one more than these.
inline constexpr int kResizeMinWidth = 291;
inline constexpr int kResizeMinHeight = 200;

// One pointer move of the resize grip: the rectangle's right edge follows dx and its bottom
// edge dy, each only while the rectangle stays wider than 291 (higher than 200) and the edge
// stays inside the screen; a refused direction keeps its edge.
gfx::Rect ResizeStep(const gfx::Rect& rect, int dx, int dy, const gfx::Rect& screen);

} // namespace quib
