#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/InputEvents.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class PopupMenu;
class ControlWidget;
class TextLayer;

// The base of everything placed on a window. A control lives inside its parent: a control
// allocated with new and given a parent is deleted by that parent; one destroyed earlier
// leaves its parent. Bounds are relative to the parent, in unscaled skin pixels.
//
// Z-order: windowed controls (CustomControl and what derives from it) lie above picture-drawn
// ones (ImageControl, PaintBox) of the same parent; within each group a later control lies
// above an earlier one.
//
// Mouse: a left press and release inside the control is a click (Click runs before MouseUp);
// the control that got a press keeps the mouse until every button is up, so moves and the
// release arrive even outside its bounds. A right press and release inside opens the context
// menu, after MouseUp. Enter and leave reach a control only from the idle step of the
// application's main loop (see Application), never from ProcessMessages. A handler may
// destroy its own control.
//
// All of this is UI-thread only.
class Control {
public:
    enum class Kind { Picture, Windowed };

    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    Control* Parent() const { return parent_; }
    const std::vector<Control*>& Children() const { return children_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::intptr_t Tag() const { return tag_; }
    void SetTag(std::intptr_t tag) { tag_ = tag; }

    gfx::Rect Bounds() const { return bounds_; }
    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    gfx::Rect ClientRect() const { return {0, 0, Width(), Height()}; }
    virtual void SetBounds(const gfx::Rect& bounds);
    void SetPosition(int left, int top);
    void SetSize(int width, int height);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    Cursor ControlCursor() const { return cursor_; }
    void SetCursor(Cursor cursor);

    // An opaque control covers its whole rectangle; nothing of the parent is drawn behind it.
    void SetOpaque(bool opaque);
    // Whether a quick second press is a double-click (DoubleClick, no second Click) or just
    // another press. Off by default, so fast clicking on a button gives one click per press.
    void SetDoubleClicks(bool on) { doubleClicks_ = on; }
    bool DoubleClicks() const { return doubleClicks_; }

    // Opened at the pointer by a right click (a right press and release inside). Borrowed.
    void SetContextMenu(PopupMenu* menu) { contextMenu_ = menu; }
    PopupMenu* ContextMenu() const { return contextMenu_; }

    // Files dropped from the desktop arrive at a registered control as local paths in
    // their order; position in the control's pixels.
    std::function<void(Control&, const std::vector<std::string>& paths, gfx::Point pos)>
        OnFilesDropped;
    void SetDropTarget(bool accept);

    // Shown when the pointer rests on the control; empty for none.
    void SetToolTip(const std::string& text);

    // Repaint later: the control is painted when the event loop next gets to it.
    void Invalidate();
    // The same, but only `area` (the control's pixels) has changed and goes to the screen
    // again; what the control draws on demand is still drawn whole.
    void Invalidate(const gfx::Rect& area);
    // Paint at once, before returning.
    void Repaint();

    void SetFocus();
    bool Focused() const;

    gfx::Point ClientToScreen(gfx::Point p) const;

    std::function<void(Control&)> OnClick;
    std::function<void(Control&)> OnDoubleClick;
    std::function<void(Control&, const MouseEvent&)> OnMouseDown;
    std::function<void(Control&, const MouseEvent&)> OnMouseMove;
    std::function<void(Control&, const MouseEvent&)> OnMouseUp;
    std::function<void(Control&)> OnMouseEnter;
    std::function<void(Control&)> OnMouseLeave;
    // Set handled to keep the event from the parent.
    std::function<void(Control&, const WheelEvent&, bool& handled)> OnMouseWheel;
    std::function<void(Control&, const KeyEvent&, bool& handled)> OnKeyDown;

    // The notifications as the platform delivers them. The default of each runs its
    // On... handler; an override that calls the base first gets "the usual handling first".
    virtual void Click();
    virtual void DoubleClick();
    virtual void MouseDown(const MouseEvent& e);
    virtual void MouseMove(const MouseEvent& e);
    virtual void MouseUp(const MouseEvent& e);
    virtual void MouseEnter();
    virtual void MouseLeave();
    // Returns whether the wheel was handled; unhandled wheel steps go on to the parent.
    virtual bool MouseWheel(const WheelEvent& e);
    // Returns whether the key was handled; unhandled keys go on to the parent.
    virtual bool KeyDown(const KeyEvent& e);

    // The widget underneath; only platform/ui and code that includes its Qt headers use it.
    ControlWidget& Widget() const { return *widget_; }

protected:
    // topLevel makes the control a window of its own on the desktop (Window does this).
    Control(Control* parent, Kind kind, bool topLevel = false);

    // Called when a requested paint is due, before the picture is shown; a control that
    // draws on demand (paint box, custom control) draws into its surface here.
    virtual void PaintRequested() {}
    // What the control shows, drawn with its top-left corner at the control's (0, 0) and cut
    // at its edges; nullptr shows nothing (the parent shows through).
    virtual const gfx::Bitmap* ShownBitmap() const = 0;
    // Shown instead when ShownBitmap() is nullptr or empty: the control filled with one
    // colour; nullopt shows nothing.
    virtual std::optional<gfx::Color> ShownFill() const { return std::nullopt; }
    // The text drawn on the shown picture, kept to be drawn again at the screen's resolution;
    // nullptr when the control keeps none.
    virtual TextLayer* ShownTextLayer() const { return nullptr; }
    virtual void BoundsChanged() {}
    // Invalidate and Repaint call this first: what the control draws on demand is stale.
    virtual void ContentInvalidated() {}
    // Asks for PaintRequested at the next paint, without ContentInvalidated.
    void RequestPaint();
    // Runs a requested PaintRequested now, so that drawing done next is not painted over.
    void PaintIfPending();
    // Puts the retained picture on screen now without asking for new drawing; the second form
    // only its pixels in area.
    void Present();
    void Present(const gfx::Rect& area);
    // Whether a paint was asked for and has not been done.
    bool PaintPending() const { return paintPending_; }

private:
    friend class ControlWidget;
    void AttachTo(Control* parent);
    void DetachFromParent();
    void Restack();

    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    Kind kind_;
    std::string name_;
    std::intptr_t tag_ = 0;
    gfx::Rect bounds_;
    bool visible_ = true;
    bool doubleClicks_ = false;
    bool paintPending_ = true;
    Cursor cursor_ = Cursor::Default;
    PopupMenu* contextMenu_ = nullptr;
    std::unique_ptr<ControlWidget> widget_;
};

} // namespace ui
