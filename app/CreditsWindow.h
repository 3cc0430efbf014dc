#pragma once

#include "app/CreditsScroll.h"
#include "platform/gfx/Bitmap.h"
#include "platform/i18n/Tr.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

#include <string>

namespace ui {
class ImageControl;
}

namespace quib {

// The credits window "О программе": a header picture over a sunken panel on which the
// credit lines scroll up one pixel every 33 ms while the window is shown. Its close box
// hides it; the program keeps it for the whole run. The header comes from the skin (a
// picture of the header's size) or, without one, is drawn in the chassis colours; the
// credits are light on the skin's dark glass.
class CreditsWindow : public ui::Window {
public:
    static constexpr int kClientWidth = 553;
    static constexpr int kClientHeight = 377;
    static constexpr int kHeaderHeight = 97;
    static constexpr int kBevelWidth = 2; // outer and inner lowered bevels, 1 pixel each
    static constexpr int kTickMs = 33;
    static constexpr gfx::Color kCreditsBackground = gfx::RGB(16, 17, 20);
    static constexpr gfx::Color kCreditsInk = gfx::RGB(196, 200, 209);

    // headerFile: the skin's header picture; missing or of another size, one is drawn.
    explicit CreditsWindow(const std::string& headerFile = {});

    void SetVisible(bool visible) override;
    // Escape closes the window as its close box does (a desktop without a window manager
    // draws none).
    bool KeyDown(const ui::KeyEvent& e) override;

    // One step of the scroll; the timer runs it.
    void ScrollTick();

    ui::PaintBox& PaintBox1() { return *paintBox1_; }
    // The header, read or drawn when first needed: most runs never show the window.
    const gfx::Bitmap& HeaderShown() const;
    ui::Timer& Timer1() { return timer1_; }
    const CreditsScroll& Scroll() const { return scroll_; }

private:
    void LoadHeader() const;

    std::string headerFile_;
    mutable bool headerLoaded_ = false;
    ui::ImageControl* image1_;
    ui::PaintBox* paintBox1_;
    ui::Timer timer1_;
    gfx::Bitmap backBuffer_;
    ui::TextCanvas backCanvas_{backBuffer_};
    CreditsScroll scroll_;
    i18n::LanguageSubscription language_{[this] { SetCaption(i18n::Tr("О программе")); }};
};

} // namespace quib
