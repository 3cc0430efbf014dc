/*
 * Tracks the seek bar's byte position and its drag, converting between bytes and pixels with one
 * whole-number scale. A drag runs through Press, Move and Release, and SetPosition changes nothing
 * until it ends.
 */
#include "skin/logic/SeekBarState.h"

#include <algorithm>

namespace quib {

void SeekBarState::UpdateScale(int barWidth) {
    bytesPerPixel_ = ScaleFor(barWidth);
}

std::optional<int> SeekBarState::SetPosition(int v) {
    if (dragging_ || v == position_)
        return std::nullopt;
    position_ = std::max(std::min(v, max_), min_);
    // The scale is 0 before the first UpdateScale and when Max is smaller than the width, which
    // would divide by zero below.
    if (bytesPerPixel_ == 0)
        bytesPerPixel_ = 1;
    return std::max(position_ / bytesPerPixel_, 0);
}

void SeekBarState::Press(int x) {
    // A bar without a range (a live stream has no length) takes no drag.
    if (max_ <= min_)
        return;
    dragging_ = true;
    dragX_ = x;
}

std::optional<int> SeekBarState::Move(int x, bool haveStream, int barWidth) {
    if (!haveStream || !dragging_)
        return std::nullopt;
    dragX_ = std::clamp(x, 0, std::max(barWidth, 0));
    return dragX_;
}

std::int64_t SeekBarState::Release() {
    dragging_ = false;
    // Widened before multiplying, as the product can exceed an int.
    const std::int64_t bytes = static_cast<std::int64_t>(dragX_) * bytesPerPixel_;
    position_ = static_cast<int>(std::clamp<std::int64_t>(bytes, INT32_MIN, INT32_MAX));
    return bytes;
}

} // namespace quib
