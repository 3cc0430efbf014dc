#include "vis/ShownFrame.h"

#include "platform/gfx/ChangedArea.h"

#include <algorithm>

namespace quib {

gfx::Rect ShownFrame::ChangedArea(const gfx::Bitmap& frame) {
    const bool sameSize = shown_.Width() == frame.Width() && shown_.Height() == frame.Height();
    if (valid_ && sameSize) {
        const gfx::Rect area = gfx::ChangedArea(shown_, frame);
        if (!area.Empty())
            std::ranges::copy(frame.Pixels(), shown_.Pixels().begin());
        return area;
    }
    // A first frame, or one of another size: all of it, and all the older one covered.
    const gfx::Rect area = gfx::Rect::FromSize(0, 0, std::max(shown_.Width(), frame.Width()),
                                               std::max(shown_.Height(), frame.Height()));
    if (!sameSize)
        shown_ = gfx::Bitmap::Uninitialized(frame.Width(), frame.Height());
    std::ranges::copy(frame.Pixels(), shown_.Pixels().begin());
    valid_ = true;
    return area;
}

} // namespace quib
