/*
 * Builds a modal form with one edit line per field, runs it, and copies the typed texts back only
 * when the user confirms.
 */
#include "platform/ui/InputDialog.h"

#include "platform/ui/ControlWidget.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/Window.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

bool ShowInputDialog(const InputDialogOptions& options, std::vector<InputField>& fields) {
    // With no owner the dialog has no parent window.
    QDialog dialog(options.owner ? &options.owner->Widget() : nullptr);
    dialog.setWindowTitle(ToQString(options.title));
    auto* form = new QFormLayout(&dialog);
    // edits[i] belongs to fields[i]; the dialog owns the widgets, so these pointers stay valid
    // until it goes out of scope.
    std::vector<QLineEdit*> edits;
    for (const InputField& field : fields) {
        auto* edit = new QLineEdit(ToQString(field.text), &dialog);
        edit->setMinimumWidth(320);
        form->addRow(ToQString(field.label), edit);
        edits.push_back(edit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(ToQString(options.okText));
    buttons->button(QDialogButtonBox::Cancel)->setText(ToQString(options.cancelText));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Cancelling or closing the dialog returns here, before the fields are touched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i].text = ToStdString(edits[i]->text());
    return true;
}

} // namespace ui
