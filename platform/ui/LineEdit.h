#pragma once

#include "platform/gfx/Rect.h"

#include <functional>
#include <memory>
#include <string>

#include <QPointer>

class QLineEdit;

namespace ui {

class Control;
class LineEditWidget;

// A one-line text field laid over a control (the quick search over the playlist's bottom
// panel, a tab's new name over the tab). Hidden after creation. Its Qt field (and with it the
// style sheet and the fonts it needs) is made the first time it is shown, given a text or
// asked for its widget, not while the window that holds it is built. UI thread only.
class LineEdit {
public:
    // Lies on parent's widget, which must outlive it.
    explicit LineEdit(Control& parent);
    ~LineEdit();
    LineEdit(const LineEdit&) = delete;
    LineEdit& operator=(const LineEdit&) = delete;

    void SetBounds(const gfx::Rect& bounds); // in parent's pixels
    void Show();
    void Hide();
    bool Visible() const;
    std::string Text() const;
    void SetText(const std::string& text);
    void SelectAll();
    void SetFocus();
    bool Focused() const;

    // After every change of the text by the user.
    std::function<void(LineEdit&)> OnChange;
    std::function<void(LineEdit&)> OnEnter;
    std::function<void(LineEdit&)> OnEscape;
    // The focus went elsewhere (a click outside the field).
    std::function<void(LineEdit&)> OnFocusLost;
    // Up, Down, Page Up and Page Down, which a one-line field has no use for; the owner can
    // move a list's selection with them.
    std::function<void(LineEdit&, int rows)> OnRowKey;

    QLineEdit& Widget() const;

private:
    LineEditWidget& Made() const;

    Control& parent_;
    gfx::Rect bounds_;
    mutable QPointer<LineEditWidget> widget_; // deleted here, or with the parent widget before
    mutable bool made_ = false;
};

} // namespace ui
