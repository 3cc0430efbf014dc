/*
 * Shows an image button whose frames are cut from one strip, fading between normal and hover
 * frames as the mouse enters and leaves. secondPair tells which pair of frames is in use, and a
 * click switches it. A fade pumps application messages, so other handlers or even the destructor
 * can run in the middle of a method. Methods therefore hold their own copy of the shared alive
 * flag and test it before touching the object again.
 */
#include "skin/controls/SkinButton.h"

#include "platform/ui/Application.h"
#include "skin/files/BitmapFiles.h"
#include "skin/logic/FadeFrames.h"

#include <thread>

namespace quib {

namespace {

// 249 steps of a small frame take about 3 ms on a current machine, a fifth of a display
// frame: the fade would be a flash. Spread over 200 ms it is seen as a fade again.
std::chrono::milliseconds minimumFade{200};

void PumpMessages() {
    if (ui::Application* app = ui::Application::Current())
        app->ProcessMessages();
}

// Having no application counts as terminating, so a fade then does not wait out its minimum time.
bool Terminating() {
    const ui::Application* app = ui::Application::Current();
    return app == nullptr || app->Terminated();
}

} // namespace

// Both "play.bmp" and "play" give "play_pressed.bmp"; the extension is matched in lower case only.
std::string PressedStripName(const std::string& stripFile) {
    const std::string extension = ".bmp";
    const bool hasExtension =
        stripFile.size() >= extension.size() &&
        stripFile.compare(stripFile.size() - extension.size(), extension.size(), extension) == 0;
    const std::string stem =
        hasExtension ? stripFile.substr(0, stripFile.size() - extension.size()) : stripFile;
    return stem + "_pressed" + extension;
}

void SkinButton::SetMinimumFade(std::chrono::milliseconds duration) {
    minimumFade = duration;
}
std::chrono::milliseconds SkinButton::MinimumFade() {
    return minimumFade;
}

// A picture that cannot be loaded becomes an empty one, so a button without a pressed strip still
// works.
SkinButton::SkinButton(ui::Control* parent, const std::string& fileName)
    : ui::ImageControl(parent)
    , strip_(LoadBitmapOrEmpty(fileName))
    , pressedStrip_(LoadBitmapOrEmpty(PressedStripName(fileName))) {
    SetOpaque(true);
}

SkinButton::~SkinButton() {
    *alive_ = false;
}

// Cuts the strip anew and returns to frame 0 of the first pair, so a caller that wants to keep the
// toggle must restore it afterwards.
void SkinButton::SetFrameCount(int value) {
    frames_ = FrameStrip::Of(strip_, value);
    SetSize(frames_.frameWidth, frames_.frameHeight);
    secondPair = false;
    SetPicture(gfx::Bitmap(frames_.frameWidth, frames_.frameHeight));
    ShowFrame(0);
}

void SkinButton::ShowToggled(bool toggled) {
    secondPair = toggled;
    ShowFrame(frames_.NormalFrame(toggled));
}

void SkinButton::SetStrip(const std::string& fileName) {
    const bool toggled = secondPair;
    strip_ = LoadBitmapOrEmpty(fileName);
    SetFrameCount(frames_.count);
    secondPair = toggled;
    ShowFrame(frames_.NormalFrame(toggled));
}

void SkinButton::ShowFrame(int index) {
    Canvas().CopyRect({0, 0, frames_.frameWidth, frames_.frameHeight}, strip_,
                      frames_.FrameRect(index));
    Repaint();
}

void SkinButton::FadeFrames(const gfx::Bitmap& from, const gfx::Bitmap& to) {
    // The copy keeps the flag itself alive after the button is destroyed.
    const std::shared_ptr<bool> alive = alive_;
    const auto start = std::chrono::steady_clock::now();
    const auto paceTo = minimumFade;
    bool gone = false;
    FadeHooks hooks;
    hooks.draw = [&](const gfx::Bitmap& frame) {
        if (gone)
            return;
        Canvas().Draw(0, 0, frame);
        Repaint();
    };
    hooks.pumpMessages = [&] {
        PumpMessages();
        // Once set, gone stays set; from then on the hooks neither draw nor wait.
        gone = gone || !*alive;
    };
    hooks.terminating = [&] { return gone || Terminating(); };
    hooks.stepDone = [&](int step) {
        // Each deadline counts from the start, so a slow step is caught up rather than added on:
        // with 200 ms, the halfway step is due after 100 ms.
        const auto due = start + paceTo * step / kFadeSteps;
        while (!gone && !Terminating() && std::chrono::steady_clock::now() < due) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            hooks.pumpMessages();
        }
    };
    // The qualifier is needed because the member of the same name hides the free function.
    quib::FadeFrames(from, to, hooks);
}

void SkinButton::FadeBetween(int fromFrame, int toFrame) {
    // The fade works from local bitmaps, which outlast the button if a message destroys it.
    const gfx::Bitmap from = frames_.CopyFrame(strip_, fromFrame);
    const gfx::Bitmap to = frames_.CopyFrame(strip_, toFrame);
    FadeFrames(from, to);
}

// The fade lets messages run: a switch set meanwhile (by a click, or from elsewhere) ends on
// its new pair rather than on the frame the fade set out for.
void SkinButton::MouseEnter() {
    const std::shared_ptr<bool> alive = alive_;
    const bool toggled = secondPair;
    FadeBetween(frames_.NormalFrame(toggled), frames_.HoverFrame(toggled));
    if (!*alive)
        return;
    if (secondPair != toggled)
        ShowFrame(frames_.HoverFrame(secondPair));
    ui::ImageControl::MouseEnter();
}

void SkinButton::MouseLeave() {
    const std::shared_ptr<bool> alive = alive_;
    ui::ImageControl::MouseLeave();
    // The base handler may also have destroyed the button, so the flag is tested before the fade
    // as well as after it.
    if (!*alive)
        return;
    const bool toggled = secondPair;
    FadeBetween(frames_.HoverFrame(toggled), frames_.NormalFrame(toggled));
    if (*alive && secondPair != toggled)
        ShowFrame(frames_.NormalFrame(secondPair));
}

// The pressed strip holds one frame for each pair, side by side: 30-pixel frames need a strip 60
// wide and equally high. The width test keeps an empty strip from matching a button with no
// frames.
bool SkinButton::HasPressedLook() const {
    return frames_.frameWidth > 0 && pressedStrip_.Width() == 2 * frames_.frameWidth &&
           pressedStrip_.Height() == frames_.frameHeight;
}

void SkinButton::MouseDown(const ui::MouseEvent& e) {
    const std::shared_ptr<bool> alive = alive_;
    ui::ImageControl::MouseDown(e);
    if (!*alive || e.button != ui::MouseButton::Left || !HasPressedLook())
        return;
    pressedShown_ = true;
    const int pair = secondPair ? 1 : 0;
    Canvas().CopyRect({0, 0, frames_.frameWidth, frames_.frameHeight}, pressedStrip_,
                      frames_.FrameRect(pair));
    Repaint();
}

// A click has already shown its frame; a release away from the button goes back to the
// pair's normal frame.
void SkinButton::MouseUp(const ui::MouseEvent& e) {
    const bool wasPressed = pressedShown_;
    pressedShown_ = false;
    const bool inside = e.pos.x >= 0 && e.pos.y >= 0 && e.pos.x < Width() && e.pos.y < Height();
    if (wasPressed && !inside)
        ShowFrame(frames_.NormalFrame(secondPair));
    // Called last, so nothing here touches the button if the base handler destroys it.
    ui::ImageControl::MouseUp(e);
}

void SkinButton::Click() {
    const std::shared_ptr<bool> alive = alive_;
    // Runs before the switch, so anything it calls still sees the old pair.
    ui::ImageControl::Click();
    if (!*alive)
        return;
    if (!secondPair) {
        // With four frames this shows frame 3, and the next click shows frame 1.
        ShowFrame(frames_.count / 2 + 1);
        secondPair = true;
    } else {
        ShowFrame(1);
        secondPair = false;
    }
}

} // namespace quib
