#pragma once

#include "app/SleepTimer.h"
#include "platform/i18n/Tr.h"
#include "platform/ui/Window.h"
#include "skin/files/SkinPalette.h"

#include <functional>

namespace ui {
class CustomControl;
class PaintBox;
} // namespace ui

namespace quib {

// The notice before the sleep timer suspends or powers off the computer: what will happen,
// the seconds left, and "Отмена", which calls OnCancel and hides the notice.
class SleepNotice : public ui::Window {
public:
    SleepNotice();

    void ShowFor(PowerRequest request, int secondsLeft);
    void SetSecondsLeft(int secondsLeft);
    const std::string& Text() const { return text_; }
    ui::CustomControl& CancelButton() { return *cancel_; }

    std::function<void()> OnCancel;

    // The skin's colours for the face, the text and the bar or button.
    void SetPalette(const SkinPalette& palette);

private:
    void Draw();

    SkinPalette palette_;
    PowerRequest request_ = PowerRequest::Suspend;
    int secondsLeft_ = 0;
    std::string text_;
    ui::PaintBox* page_;
    ui::CustomControl* cancel_;
    i18n::LanguageSubscription language_{[this] { Draw(); }};
};

} // namespace quib
