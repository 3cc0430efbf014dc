#pragma once

#include "platform/ui/CustomControl.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextStrip.h"
#include "skin/logic/InfoBarState.h"

#include <string>

namespace quib {

// The one-line marquee of the main window: the line is drawn twice over the skin picture,
// one copy 40 pixels behind the other, and moves a pixel per step of its caller's timer.
// The user can grab the text and drag it.
class SkinInfoBar : public ui::CustomControl {
public:
    explicit SkinInfoBar(ui::Control* parent);
    using ui::CustomControl::SetPosition; // the control's place; SetPosition(v) is the value

    const std::string& Text() const { return text_; }
    // Shown from the next paint on.
    void SetText(std::string text);
    const gfx::Bitmap& Background() const { return background_; }
    void SetBackground(const gfx::Bitmap& picture);

    int Position() const { return state_.Position(); }
    // The scroll step: the first copy goes to v, the second moves one pixel on; painted at once.
    void SetPosition(int v);
    int Position2() const { return state_.Position2(); }
    void SetPosition2(int v);
    int TextWidth() const { return state_.TextWidth(); }
    const ui::Font& FFont() const { return font_; }

    void MouseDown(const ui::MouseEvent& e) override;
    void MouseMove(const ui::MouseEvent& e) override;
    void MouseUp(const ui::MouseEvent& e) override;

protected:
    void Paint(ui::TextCanvas& canvas) override;

private:
    std::string text_ = "Quib - Media Player";
    gfx::Bitmap background_;
    InfoBarState state_;
    ui::Font font_;
    // The line rasterised once per text: the 20 ms step only puts it on the background twice.
    ui::TextStrip strip_;
};

} // namespace quib
