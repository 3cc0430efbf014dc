/*
 * Turns mouse input on the bar, and volumes set from elsewhere, into changes of the filled width
 * and the audio master volume. The state object works out both values and Apply carries them out.
 * It is created only when the bar was placed, so the handlers test for it first.
 */
#include "skin/controls/SkinVolumeBar.h"

#include <algorithm>

namespace quib {

SkinVolumeBar::SkinVolumeBar(ui::Control* parent, const std::string& skinFile,
                             const std::string& selectedFile, BarAudio& audio)
    : SkinBar(parent, skinFile, selectedFile)
    , audio_(audio) {
    if (!Placed())
        return;
    state_.emplace(FBarWidth, audio_.MasterVolume());
    ShowValue(state_->InitialFill());
}

void SkinVolumeBar::Apply(const VolumeBarState::Change& change) {
    ShowValue(change.fill);
    audio_.SetMasterVolume(change.volume);
}

void SkinVolumeBar::MouseMove(const ui::MouseEvent& e) {
    SkinBar::MouseMove(e);
    if (!state_)
        return;
    if (const auto change = state_->Move(e.pos.x))
        Apply(*change);
}

void SkinVolumeBar::MouseDown(const ui::MouseEvent& e) {
    SkinBar::MouseDown(e);
    if (state_ && e.button == ui::MouseButton::Left)
        state_->Press();
}

void SkinVolumeBar::Click() {
    SkinBar::Click();
    if (state_)
        Apply(state_->Click());
}

// Without a state the volume is still set, held to the range here: 1.5 becomes 1.0.
void SkinVolumeBar::ShowVolume(float volume) {
    if (state_)
        Apply(state_->ForVolume(volume));
    else
        audio_.SetMasterVolume(std::clamp(volume, 0.0f, 1.0f));
}

void SkinVolumeBar::MouseUp(const ui::MouseEvent& e) {
    SkinBar::MouseUp(e);
    if (!state_ || e.button != ui::MouseButton::Left)
        return;
    audio_.SetMasterVolume(state_->Release());
    Repaint();
}

} // namespace quib
