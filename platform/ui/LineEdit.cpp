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
        if (isVisible() && owner_.OnFocusLost)
            owner_.OnFocusLost(owner_);
    }

private:
    LineEdit& owner_;
};

LineEdit::LineEdit(Control& parent)
    : widget_(new LineEditWidget(&parent.Widget(), *this)) {
    widget_->hide();
    widget_->setFrame(false);
    widget_->setStyleSheet("QLineEdit { background: #202020; color: white; "
                           "selection-background-color: #803030; }");
    QObject::connect(widget_, &QLineEdit::textEdited, [this](const QString&) {
        if (OnChange)
            OnChange(*this);
    });
}

LineEdit::~LineEdit() {
    delete widget_.data(); // nothing when the parent widget has already taken it down
}

void LineEdit::SetBounds(const gfx::Rect& bounds) {
    widget_->setGeometry(ToQRect(bounds));
}

void LineEdit::Show() {
    widget_->show();
    widget_->raise();
}

void LineEdit::Hide() {
    widget_->hide();
}

bool LineEdit::Visible() const {
    return widget_->isVisible();
}

std::string LineEdit::Text() const {
    return ToStdString(widget_->text());
}

void LineEdit::SetText(const std::string& text) {
    widget_->setText(ToQString(text));
}

void LineEdit::SelectAll() {
    widget_->selectAll();
}

void LineEdit::SetFocus() {
    widget_->setFocus(Qt::OtherFocusReason);
}

bool LineEdit::Focused() const {
    return widget_->hasFocus();
}

QLineEdit& LineEdit::Widget() const {
    return *widget_;
}

} // namespace ui
