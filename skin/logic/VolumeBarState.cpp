#include "skin/logic/VolumeBarState.h"

#include <algorithm>

namespace quib {

VolumeBarState::VolumeBarState(int barWidth, float masterVolume)
    : barWidth_(barWidth)
    , percentPerPixel_(barWidth > 0 ? kMax / barWidth : 0)
    , initialFill_(FillFor(masterVolume)) {}

int VolumeBarState::FillFor(float volume) const {
    const int percent = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * 100);
    if (Proportional())
        return percent * barWidth_ / kMax;
    return percentPerPixel_ > 0 ? percent / percentPerPixel_ : 0;
}

VolumeBarState::Change VolumeBarState::ForVolume(float volume) const {
    return {FillFor(volume), std::clamp(volume, 0.0f, 1.0f)};
}

float VolumeBarState::VolumeFor(int x) const {
    // A bar narrower than 50 pixels counts 2 or more percent per pixel up to x = 100, which
    // would ask for more than full volume; the library's range ends at 1.0.
    const float volume = Proportional() ? static_cast<float>(x) / static_cast<float>(barWidth_)
                                        : static_cast<float>(percentPerPixel_ * x) / 100.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

int VolumeBarState::ClampedDragX() const {
    return std::clamp(dragX_, 0, DragLimit());
}

std::optional<VolumeBarState::Change> VolumeBarState::Move(int x) {
    dragX_ = x;
    if (!dragging_)
        return std::nullopt;
    dragX_ = ClampedDragX();
    return Change{dragX_, VolumeFor(dragX_)};
}

VolumeBarState::Change VolumeBarState::Click() {
    dragX_ = ClampedDragX();
    return {dragX_, VolumeFor(dragX_)};
}

float VolumeBarState::Release() {
    dragging_ = false;
    dragX_ = ClampedDragX(); // already so after any drag or click; keeps the volume in range
    position_ = dragX_;
    return VolumeFor(dragX_);
}

} // namespace quib
