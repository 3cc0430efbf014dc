#pragma once

#include "platform/ui/CustomControl.h"

#include <cstdint>
#include <functional>
#include <string>

namespace gfx {
class KeyShape;
}

namespace ui {

enum class WindowStyle {
    Borderless, // no frame at all: the program draws everything and moves the window itself
    Tool,       // a small caption with a close box, drawn by the window manager
};

// A numbered message with two integer parameters, posted to a window from any thread.
struct Message {
    int id = 0;
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// A top-level window. Its bounds are its client area in screen pixels (unscaled skin pixels).
// Created hidden.
class Window : public CustomControl {
public:
    explicit Window(WindowStyle style = WindowStyle::Borderless);
    ~Window() override;

    WindowStyle Style() const { return style_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    // Every change of position or size goes through BoundsChanging first.
    void SetBounds(const gfx::Rect& bounds) override;
    void SetClientSize(int width, int height) { SetSize(width, height); }
    // Takes bounds that the window system says the window has, past the bounds hook: where
    // the program's own moves are not carried out, the hook could only make the program's
    // idea of its position wrong.
    void AcceptBounds(const gfx::Rect& bounds);
    void SetVisible(bool visible) override;

    // The window keeps only the shape's opaque pixels; input outside them goes to whatever
    // lies below. Built in one pass over the shape's runs.
    void SetShape(const gfx::KeyShape& shape);
    void ClearShape();
    // Draws the window translucent, fully transparent outside its shape, for window systems
    // that ignore shape masks (native Wayland, where windows start so). Before the first show.
    void UseTranslucentShape();

    void SetStayOnTop(bool onTop);
    bool StayOnTop() const { return stayOnTop_; }

    // Closing the application's main window ends the program; any other window is hidden.
    void Close();
    bool IsMainWindow() const;

    // Thread-safe: may be called from any thread while the window exists. The message is
    // handled on the UI thread by MessageReceived, in the order of posting.
    void PostMessage(int id, std::intptr_t wParam = 0, std::intptr_t lParam = 0);

    std::function<void(Window&, const Message&)> OnMessage;
    std::function<void(Window&)> OnShow;
    // Runs before Close acts; set allow to false to keep the window.
    std::function<void(Window&, bool& allow)> OnCloseQuery;

    // Called for each posted message; the default runs OnMessage.
    virtual void MessageReceived(const Message& message);
    // Called each time the window is shown; the default runs OnShow.
    virtual void WindowShown();

protected:
    // The one place every change of position or size passes, whether the program asked for
    // it or the user made it (a drag, the window manager): proposed may be changed, and what
    // is left in it takes effect. The default leaves it alone.
    virtual void BoundsChanging(gfx::Rect& proposed);

private:
    friend class ControlWidget;
    void ApplyBounds(const gfx::Rect& proposed);
    void ApplyFlags();

    WindowStyle style_;
    std::string caption_;
    bool stayOnTop_ = false;
    bool applyingBounds_ = false;
    bool translucentShape_ = false;
};

} // namespace ui
