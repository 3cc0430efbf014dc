#pragma once

#include "platform/gfx/Rect.h"

namespace quib {

// Where the playlist window goes when it is about to take the bounds `proposed`: its left
// and top snap to the work area's edges within 10 pixels, then its left docks to the main
// window's right edge (when its top lies from 10 above the main window's top down to its
// bottom), to the main window's left edge, or with its right edge to the main window's left
// edge; a later rule overrides an earlier one. currentWidth is the window's width before the
// change. The size is never changed.
gfx::Point SnapPlayList(const gfx::Rect& proposed, const gfx::Rect& workArea,
                        const gfx::Rect& mainWindow, int currentWidth);

} // namespace quib
