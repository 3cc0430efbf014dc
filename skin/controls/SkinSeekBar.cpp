/*
 * Links the position arithmetic in state_ to the mouse, a timer and the audio channel. A new
 * position or a drag move yields a fill to show, or nothing when the picture should stay. A drag
 * changes only the picture until the button is released, which sends a single seek to audio_. An
 * unplaced bar ignores positions, limits and drags.
 */
#include "skin/controls/SkinSeekBar.h"

#include <algorithm>

namespace quib {

SkinSeekBar::SkinSeekBar(ui::Control* parent, const std::string& skinFile,
                         const std::string& selectedFile, BarAudio& audio)
    : SkinBar(parent, skinFile, selectedFile)
    , audio_(audio) {
    // An unplaced bar gets no timer, which is why FollowScale tests the pointer.
    if (!Placed())
        return;
    // Full until the first position arrives.
    SetSeek(selectedPicture_);
    // The callback switches the timer off again, so each start gives one update of the scale.
    FScaleTimer = std::make_unique<ui::Timer>(33, [this](ui::Timer& timer) {
        state_.UpdateScale(Width());
        timer.SetEnabled(false);
    });
}

// Started, not restarted: a scale that changes again and again still follows within 33 ms.
void SkinSeekBar::FollowScale() {
    if (FScaleTimer && !state_.ScaleCurrent(Width()))
        FScaleTimer->SetEnabled(true);
}

// The scale depends on the width, so a resize can leave it out of date just as a new Max does.
void SkinSeekBar::BoundsChanged() {
    SkinBar::BoundsChanged();
    FollowScale();
}

void SkinSeekBar::SetPosition(int v) {
    if (!Placed())
        return;
    if (const auto fill = state_.SetPosition(v)) {
        // Checked after the state took the position, because that step can itself change the
        // scale.
        FollowScale();
        ShowValue(*fill);
    }
}

void SkinSeekBar::SetMin(int v) {
    if (Placed())
        state_.SetMin(v);
}

void SkinSeekBar::SetMax(int v) {
    if (!Placed())
        return;
    state_.SetMax(v);
    FollowScale();
}

void SkinSeekBar::MouseDown(const ui::MouseEvent& e) {
    SkinBar::MouseDown(e);
    if (Placed() && e.button == ui::MouseButton::Left)
        state_.Press(e.pos.x);
}

void SkinSeekBar::MouseMove(const ui::MouseEvent& e) {
    SkinBar::MouseMove(e);
    if (!Placed())
        return;
    if (const auto fill = state_.Move(e.pos.x, audio_.CurrentChannel() != 0, Width()))
        ShowValue(*fill);
}

void SkinSeekBar::MouseUp(const ui::MouseEvent& e) {
    SkinBar::MouseUp(e);
    // Without a drag in progress a release must not seek.
    if (!Placed() || e.button != ui::MouseButton::Left || !state_.Dragging())
        return;
    const std::int64_t bytes = state_.Release();
    // A negative offset is raised to 0 before the cast; -1 would otherwise become a huge unsigned
    // position.
    audio_.SetChannelPosition(audio_.CurrentChannel(),
                              static_cast<std::uint64_t>(std::max<std::int64_t>(bytes, 0)));
}

} // namespace quib
