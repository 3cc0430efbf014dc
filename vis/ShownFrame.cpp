#include "vis/ShownFrame.h"

#include <algorithm>

namespace quib {

bool ShownFrame::Changed(const gfx::Bitmap& frame) {
    if (valid_ && shown_.Width() == frame.Width() && shown_.Height() == frame.Height() &&
        std::ranges::equal(shown_.Pixels(), frame.Pixels()))
        return false;
    if (shown_.Width() != frame.Width() || shown_.Height() != frame.Height())
        shown_ = gfx::Bitmap::Uninitialized(frame.Width(), frame.Height());
    std::ranges::copy(frame.Pixels(), shown_.Pixels().begin());
    valid_ = true;
    return true;
}

} // namespace quib
