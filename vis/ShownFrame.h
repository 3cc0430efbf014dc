#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Rect.h"

namespace quib {

// The last picture the visualisation box put on screen. The 20 ms tick draws
// into the box's surface; only a frame that differs from the one shown is
// worth a repaint (silence, pause and stop repeat the same picture 50 times a
// second), and only where it differs. Allocates only when the box's size changes.
class ShownFrame {
public:
    // The part of `frame` that differs from the picture shown last (the whole frame the first
    // time and after a change of size; empty when nothing differs); `frame` is the one shown
    // from now on.
    gfx::Rect ChangedArea(const gfx::Bitmap& frame);
    bool Changed(const gfx::Bitmap& frame) { return !ChangedArea(frame).Empty(); }

private:
    gfx::Bitmap shown_;
    bool valid_ = false;
};

} // namespace quib
