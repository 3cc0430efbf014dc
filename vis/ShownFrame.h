#pragma once

#include "platform/gfx/Bitmap.h"

namespace quib {

// The last picture the visualisation box put on screen. The 20 ms tick draws
// into the box's surface; only a frame that differs from the one shown is
// worth a repaint (silence, pause and stop repeat the same picture 50 times a
// second). Allocates only when the box's size changes.
class ShownFrame {
public:
    // True when `frame` differs from the picture shown last; it is then the one shown.
    bool Changed(const gfx::Bitmap& frame);

private:
    gfx::Bitmap shown_;
    bool valid_ = false;
};

} // namespace quib
