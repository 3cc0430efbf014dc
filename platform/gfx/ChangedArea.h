#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Rect.h"

namespace gfx {

// The smallest rectangle that holds every pixel where after differs from before: what has to
// reach the screen again when after replaces before. Empty when they are the same; the whole
// of after when their sizes differ. Allocates nothing.
Rect ChangedArea(const Bitmap& before, const Bitmap& after);

} // namespace gfx
