#pragma once

#include "skin/controls/BarAudio.h"
#include "skin/controls/SkinBar.h"
#include "skin/logic/VolumeBarState.h"

#include <optional>
#include <string>

namespace quib {

// The volume bar: shows and sets the audio library's master volume. With a picture 100
// pixels wide one pixel is one percent; see VolumeBarState for other widths.
class SkinVolumeBar : public SkinBar {
public:
    // audio is borrowed and must outlive the bar; its master volume is read once, here.
    SkinVolumeBar(ui::Control* parent, const std::string& skinFile, const std::string& selectedFile,
                  BarAudio& audio);

    int Position() const { return state_ ? state_->Position() : 1; }
    int Max() const { return 100; }
    int Min() const { return 0; }
    int FPercentPerPixel() const { return state_ ? state_->PercentPerPixel() : 0; }
    bool Dragging() const { return state_ && state_->Dragging(); }

    void MouseDown(const ui::MouseEvent& e) override;
    void MouseMove(const ui::MouseEvent& e) override;
    void MouseUp(const ui::MouseEvent& e) override;
    void Click() override;
    // Sets the master volume (held to 0.0 .. 1.0) from elsewhere and shows it.
    void ShowVolume(float volume);

private:
    void Apply(const VolumeBarState::Change& change);

    BarAudio& audio_;
    std::optional<VolumeBarState> state_; // only for a bar whose pictures loaded
};

} // namespace quib
