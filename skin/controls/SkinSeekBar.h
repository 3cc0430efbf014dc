#pragma once

#include "platform/ui/Timer.h"
#include "skin/controls/BarAudio.h"
#include "skin/controls/SkinBar.h"
#include "skin/logic/SeekBarState.h"

#include <memory>
#include <string>

namespace quib {

// The seek bar: shows how far the current track has played and seeks where the user
// releases it. Positions are bytes of decoded audio; a 33 ms timer keeps the bytes per pixel
// in step with Max: it runs while they differ (after a new Max, or after a position made a
// scale of 0 count as 1) and rests once they agree. While the user drags, position updates
// are ignored.
class SkinSeekBar : public SkinBar {
public:
    // audio is borrowed and must outlive the bar.
    SkinSeekBar(ui::Control* parent, const std::string& skinFile, const std::string& selectedFile,
                BarAudio& audio);
    using SkinBar::SetPosition; // the control's place; SetPosition(v) is the value

    int Position() const { return state_.Position(); }
    void SetPosition(int v);
    int Min() const { return state_.Min(); }
    void SetMin(int v);
    int Max() const { return state_.Max(); }
    void SetMax(int v);
    int BytesPerPixel() const { return state_.BytesPerPixel(); }
    bool Dragging() const { return state_.Dragging(); }
    const ui::Timer* ScaleTimer() const { return FScaleTimer.get(); }

    void MouseDown(const ui::MouseEvent& e) override;
    void MouseMove(const ui::MouseEvent& e) override;
    void MouseUp(const ui::MouseEvent& e) override;

protected:
    void BoundsChanged() override;

private:
    void FollowScale();

    BarAudio& audio_;
    SeekBarState state_;
    std::unique_ptr<ui::Timer> FScaleTimer;
};

} // namespace quib
