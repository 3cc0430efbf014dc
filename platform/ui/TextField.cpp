/*
 * Lays a read-only QLineEdit over the whole of the control's widget and keeps it at the control's
 * size. text_ holds the string as it was given, while the selection is read from the edit.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/ControlWidget.h"
#include "platform/ui/QtConvert.h"

#include <QLineEdit>

namespace ui {

class TextField::Edit : public QLineEdit {
public:
    explicit Edit(QWidget* parent)
        : QLineEdit(parent) {
        setReadOnly(true);
        setFrame(true);
        setFocusPolicy(Qt::ClickFocus);
    }
};

TextField::TextField(Control* parent)
    : CustomControl(parent)
    , edit_(new Edit(&Widget())) {
    edit_->show();
}

TextField::~TextField() = default;

void TextField::SetText(const std::string& text) {
    text_ = text;
    edit_->setText(ToQString(text));
    // setText leaves the cursor at the end, which would scroll a long text to its tail; position 0
    // shows its start.
    edit_->setCursorPosition(0);
}

std::string TextField::SelectedText() const {
    return ToStdString(edit_->selectedText());
}

void TextField::SelectAll() {
    edit_->selectAll();
}

void TextField::BoundsChanged() {
    CustomControl::BoundsChanged();
    edit_->setGeometry(0, 0, Width(), Height());
}

} // namespace ui
