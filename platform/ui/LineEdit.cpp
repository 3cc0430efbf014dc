/*
 * Wraps a Qt line edit that is created on first need. Made() is the single place that builds it:
 * Show, SetText, SetFocus and Widget go through it, while the other calls work on the field only
 * if it exists. Keys and focus changes reach the owner's callbacks through LineEditWidget, typed
 * changes through a signal connected in Made().
 */
#include "platform/ui/LineEdit.h"

#include "platform/ui/Control.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/QtConvert.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace ui {

class LineEditWidget : public QLineEdit {
public:
    LineEditWidget(QWidget* parent, LineEdit& owner)
        : QLineEdit(parent)
        , owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Enter and Escape end here even without a handler, so QLineEdit never sees them.
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (owner_.OnEnter)
                owner_.OnEnter(owner_);
            return;
        case Qt::Key_Escape:
            if (owner_.OnEscape)
                owner_.OnEscape(owner_);
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (owner_.OnRowKey) {
                // Page keys count as ten rows: Page Up gives -10, Down gives 1.
                const int step = e->key() == Qt::Key_Up || e->key() == Qt::Key_Down ? 1 : 10;
                const bool up = e->key() == Qt::Key_Up || e->key() == Qt::Key_PageUp;
                owner_.OnRowKey(owner_, up ? -step : step);
                return;
            }
            break;
        default:
            break;
        }
        QLineEdit::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        // A focus loss that arrives when the field is no longer visible is not reported.
        if (isVisible() && owner_.OnFocusLost)
            owner_.OnFocusLost(owner_);
    }

private:
    LineEdit& owner_;
};

LineEdit::LineEdit(Control& parent)
    : parent_(parent) {}

LineEdit::~LineEdit() {
    delete widget_.data(); // nothing when the parent widget has already taken it down
}

LineEditWidget& LineEdit::Made() const {
    if (!made_) {
        made_ = true;
        // Const calls such as Widget() may create the field, yet the callbacks take a non-const
        // LineEdit.
        auto* self = const_cast<LineEdit*>(this);
        widget_ = new LineEditWidget(&parent_.Widget(), *self);
        // A field created by SetText or Widget() stays hidden until Show().
        widget_->hide();
        widget_->setFrame(false);
        widget_->setStyleSheet("QLineEdit { background: #202020; color: white; "
                               "selection-background-color: #803030; }");
        widget_->setGeometry(ToQRect(bounds_));
        // textEdited fires for the user's edits only, so SetText does not run OnChange.
        QObject::connect(widget_, &QLineEdit::textEdited, [self](const QString&) {
            if (self->OnChange)
                self->OnChange(*self);
        });
    }
    return *widget_;
}

void LineEdit::SetBounds(const gfx::Rect& bounds) {
    // Remembered even when there is no field yet; Made() applies it on creation.
    bounds_ = bounds;
    if (widget_)
        widget_->setGeometry(ToQRect(bounds));
}

void LineEdit::Show() {
    Made().show();
    widget_->raise();
}

void LineEdit::Hide() {
    if (widget_)
        widget_->hide();
}

bool LineEdit::Visible() const {
    return widget_ && widget_->isVisible();
}

std::string LineEdit::Text() const {
    return widget_ ? ToStdString(widget_->text()) : std::string();
}

void LineEdit::SetText(const std::string& text) {
    Made().setText(ToQString(text));
}

void LineEdit::SelectAll() {
    // Does nothing before the field exists, unlike SetFocus, which creates it.
    if (widget_)
        widget_->selectAll();
}

void LineEdit::SetFocus() {
    Made().setFocus(Qt::OtherFocusReason);
}

bool LineEdit::Focused() const {
    return widget_ && widget_->hasFocus();
}

QLineEdit& LineEdit::Widget() const {
    return Made();
}

} // namespace ui
