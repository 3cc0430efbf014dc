/*
 * Keeps a tree of controls, each owning one Qt widget to which its geometry, visibility and
 * stacking are passed on. Painting has two steps: a request sets paintPending_ and schedules a
 * widget update, and PaintIfPending later clears the flag and lets the derived class draw. Repaint
 * does both without waiting.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/QtConvert.h"

#include <algorithm>

namespace ui {

Control::Control(Control* parent, Kind kind, bool topLevel)
    : kind_(kind)
    , widget_(std::make_unique<ControlWidget>(*this, topLevel)) {
    if (topLevel)
        visible_ = false;
    AttachTo(parent);
}

Control::~Control() {
    // Each child's destructor removes it from children_, which ends the loop; a child still
    // attached here must have been allocated with new.
    while (!children_.empty())
        delete children_.back();
    // Must come before DetachFromParent: ControlGone reads Parent() to hand the hover over to the
    // parent.
    if (Application* app = Application::Current())
        app->ControlGone(this);
    widget_->Orphan();
    DetachFromParent();
    if (widget_->Busy()) {
        // Destroyed by its own handler: Qt is still inside the widget's event, so the widget
        // goes when that event is over.
        widget_->hide();
        widget_.release()->deleteLater();
    }
}

void Control::AttachTo(Control* parent) {
    parent_ = parent;
    if (!parent)
        return;
    parent->children_.push_back(this);
    widget_->setParent(&parent->Widget());
    Restack();
    widget_->setGeometry(ToQRect(bounds_));
    // setParent hides a widget in Qt, so visibility has to be applied again after it.
    widget_->setVisible(visible_);
}

void Control::DetachFromParent() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

// Picture-drawn controls go below the windowed ones of the same parent; each new control is
// otherwise created on top, which keeps "later above earlier" within both groups.
void Control::Restack() {
    if (kind_ != Kind::Picture || !parent_)
        return;
    // children_ is in creation order, so the first windowed sibling is the lowest one. With
    // picture A and windowed B and C present, a new picture D goes right under B: A, D, B, C from
    // the bottom up.
    for (Control* sibling : parent_->children_)
        if (sibling != this && sibling->kind_ == Kind::Windowed) {
            widget_->stackUnder(&sibling->Widget());
            return;
        }
}

void Control::SetBounds(const gfx::Rect& bounds) {
    // A pure move requests no new drawing: going from left 0, right 10 to left 5, right 15 keeps
    // the width at 10.
    const bool resized = bounds.Width() != bounds_.Width() || bounds.Height() != bounds_.Height();
    bounds_ = bounds;
    widget_->setGeometry(ToQRect(bounds));
    if (resized) {
        BoundsChanged();
        RequestPaint();
    }
}

void Control::SetPosition(int left, int top) {
    SetBounds(gfx::Rect::FromSize(left, top, Width(), Height()));
}

void Control::SetSize(int width, int height) {
    SetBounds(gfx::Rect::FromSize(Left(), Top(), width, height));
}

void Control::SetVisible(bool visible) {
    visible_ = visible;
    // Qt would open a parentless widget as a window of its own, so for such a control only the
    // flag changes.
    if (parent_ || widget_->TopLevel())
        widget_->setVisible(visible);
}

void Control::SetCursor(Cursor cursor) {
    cursor_ = cursor;
    widget_->setCursor(ToQtCursor(cursor));
}

void Control::SetOpaque(bool opaque) {
    widget_->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void Control::SetDropTarget(bool accept) {
    widget_->setAcceptDrops(accept);
}

void Control::RequestPaint() {
    paintPending_ = true;
    widget_->update();
}

void Control::PaintIfPending() {
    if (!paintPending_)
        return;
    // Cleared first, so that a request made while drawing counts as a new one.
    paintPending_ = false;
    PaintRequested();
}

void Control::Invalidate() {
    ContentInvalidated();
    RequestPaint();
}

void Control::Invalidate(const gfx::Rect& area) {
    ContentInvalidated();
    paintPending_ = true;
    widget_->update(ToQRect(area));
}

void Control::Repaint() {
    ContentInvalidated();
    // The drawing below meets any earlier request; left set, the flag would make PaintIfPending
    // draw a second time.
    paintPending_ = false;
    PaintRequested();
    Present();
}

void Control::Present() {
    if (widget_->isVisible())
        widget_->repaint();
}

void Control::Present(const gfx::Rect& area) {
    if (widget_->isVisible() && !area.Empty())
        widget_->repaint(ToQRect(area));
}

void Control::SetToolTip(const std::string& text) {
    widget_->setToolTip(ToQString(text));
}

void Control::SetFocus() {
    widget_->setFocus(Qt::OtherFocusReason);
}
bool Control::Focused() const {
    return widget_->hasFocus();
}

gfx::Point Control::ClientToScreen(gfx::Point p) const {
    return ToPoint(widget_->mapToGlobal(ToQPoint(p)));
}

// The handler call comes last because the handler may delete this control.
void Control::Click() {
    if (OnClick)
        OnClick(*this);
}

void Control::DoubleClick() {
    if (OnDoubleClick)
        OnDoubleClick(*this);
}

void Control::MouseDown(const MouseEvent& e) {
    if (OnMouseDown)
        OnMouseDown(*this, e);
}

void Control::MouseMove(const MouseEvent& e) {
    if (OnMouseMove)
        OnMouseMove(*this, e);
}

void Control::MouseUp(const MouseEvent& e) {
    if (OnMouseUp)
        OnMouseUp(*this, e);
}

void Control::MouseEnter() {
    if (OnMouseEnter)
        OnMouseEnter(*this);
}

void Control::MouseLeave() {
    if (OnMouseLeave)
        OnMouseLeave(*this);
}

bool Control::MouseWheel(const WheelEvent& e) {
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(*this, e, handled);
    return handled;
}

bool Control::KeyDown(const KeyEvent& e) {
    bool handled = false;
    if (OnKeyDown)
        OnKeyDown(*this, e, handled);
    return handled;
}

} // namespace ui
