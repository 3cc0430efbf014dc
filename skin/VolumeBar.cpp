/*
 * Turns mouse input and volumes set from elsewhere into a fill for the bar and a master volume.
 * The state object works out both, and Apply shows the one and sets the other. That object exists
 * only when the bar's pictures were found, so the handlers call the base class and then do nothing
 * more without it.
 */
#include "skin/VolumeBar.h"

#include <algorithm>

namespace quib {

TQuibVolumeBar::TQuibVolumeBar(ui::Control* parent, const std::string& skinFile,
                               const std::string& selectedFile, BarAudio& audio)
    : SkinBar(parent, skinFile, selectedFile)
    , audio_(audio) {
    if (!Placed())
        return;
    // Starts from the volume in force, so creating the bar changes only what it shows.
    state_.emplace(FBarWidth, audio_.MasterVolume());
    ShowValue(state_->InitialFill());
}

void TQuibVolumeBar::Apply(const VolumeBarState::Change& change) {
    ShowValue(change.fill);
    audio_.SetMasterVolume(change.volume);
}

void TQuibVolumeBar::MouseMove(const ui::MouseEvent& e) {
    SkinBar::MouseMove(e);
    if (!state_)
        return;
    if (const auto change = state_->Move(e.pos.x))
        Apply(*change);
}

void TQuibVolumeBar::MouseDown(const ui::MouseEvent& e) {
    SkinBar::MouseDown(e);
    if (state_ && e.button == ui::MouseButton::Left)
        state_->Press();
}

void TQuibVolumeBar::Click() {
    SkinBar::Click();
    if (state_)
        Apply(state_->Click());
}

void TQuibVolumeBar::ShowVolume(float volume) {
    // A bar without pictures still sets the volume, held to the range itself: 1.4 becomes 1.0.
    if (state_)
        Apply(state_->ForVolume(volume));
    else
        audio_.SetMasterVolume(std::clamp(volume, 0.0f, 1.0f));
}

void TQuibVolumeBar::MouseUp(const ui::MouseEvent& e) {
    SkinBar::MouseUp(e);
    if (!state_ || e.button != ui::MouseButton::Left)
        return;
    audio_.SetMasterVolume(state_->Release());
    Repaint();
}

} // namespace quib
