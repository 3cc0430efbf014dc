#pragma once

#include "platform/ui/ImageControl.h"
#include "skin/logic/FrameStrip.h"

#include <chrono>
#include <memory>
#include <string>

namespace quib {

// "dir/PlayPauseBtn_skin.bmp" -> "dir/PlayPauseBtn_skin_pressed.bmp".
std::string PressedStripName(const std::string& stripFile);

// An image button: its skin is a strip of FrameCount equal frames. It cross-fades from the
// normal to the hover frame of its pair when the mouse enters and back when it leaves, and
// each click flips it between the first and the second pair, so one class serves for push
// buttons and for two-state switches. The click handler runs before the flip and sees the
// old secondPair; a handler that sets secondPair to true sends the button back to its first pair.
//
// A skin may give a button a pressed look: a second picture beside the strip, named like it
// with "_pressed" before ".bmp", of two frames (pressed in the first pair, pressed in the
// second). It is shown from the left press until the release; a button without it behaves
// as above.
class SkinButton : public ui::ImageControl {
public:
    // A missing strip file leaves the button with an empty strip: 0 x 0, drawing nothing,
    // still running its click handler.
    SkinButton(ui::Control* parent, const std::string& fileName);
    ~SkinButton() override;

    int FrameCount() const { return frames_.count; }
    // Sizes the button to one frame, shows frame 0 and clears secondPair. Value >= 1.
    void SetFrameCount(int value);

    // Which pair of frames is in use: false the first, true the second.
    bool secondPair = false;

    // Shows the first (false) or second frame pair as a click would have left it.
    void ShowToggled(bool toggled);
    // Another skin's strip for the same frame count; the button keeps its toggled state and
    // shows that state's normal frame.
    void SetStrip(const std::string& fileName);

    int FrameWidth() const { return frames_.frameWidth; }
    int FrameHeight() const { return frames_.frameHeight; }
    const gfx::Bitmap& Strip() const { return strip_; }

    // Cross-fades the picture from one frame to another in 249 steps, handling pending
    // messages twice a step; stops stepping when the application terminates. Nothing but the
    // work paces it unless a minimum duration is set (see SetMinimumFade).
    void FadeFrames(const gfx::Bitmap& from, const gfx::Bitmap& to);

    // The shortest a fade may take (200 ms unless set): on a fast machine 249 steps would
    // otherwise pass in a blink. Messages are handled while a step waits for its time. Zero
    // turns pacing off.
    static void SetMinimumFade(std::chrono::milliseconds duration);
    static std::chrono::milliseconds MinimumFade();

    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(const ui::MouseEvent& e) override;
    void MouseUp(const ui::MouseEvent& e) override;
    void Click() override;

    bool HasPressedLook() const;

private:
    void FadeBetween(int fromFrame, int toFrame);
    void ShowFrame(int index);

    gfx::Bitmap strip_;
    gfx::Bitmap pressedStrip_; // empty when the skin has no pressed look for the button
    bool pressedShown_ = false;
    FrameStrip frames_;
    // Lets a fade notice that a handler it pumped destroyed the button.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quib
