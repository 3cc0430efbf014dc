#include "platform/ui/Dialogs.h"

#include "platform/ui/ControlWidget.h"
#include "platform/ui/FileFilterText.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace ui {

namespace {
QWidget* OwnerWidget(Window* owner) {
    return owner ? &owner->Widget() : nullptr;
}
} // namespace

std::string FileFilterText(const std::vector<FileFilter>& filters) {
    std::string text;
    for (const FileFilter& filter : filters) {
        std::string patterns;
        for (char c : filter.patterns)
            patterns += c == ';' ? ' ' : c;
        if (!text.empty())
            text += ";;";
        text += filter.description + " (" + patterns + ")";
    }
    return text;
}

void ShowMessageBox(Window* owner, const std::string& caption, const std::string& text,
                    MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::Information,
                    ToQString(caption), ToQString(text), QMessageBox::Ok, OwnerWidget(owner));
    box.exec();
}

void EndModalLoops() {
    // Each step takes one widget off Qt's stacks; the bound only guards against a widget
    // that refuses to go.
    for (int step = 0; step < 64; ++step) {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        } else {
            return;
        }
    }
}

std::optional<std::string> ShowOpenFileDialog(const OpenFileOptions& options) {
    QFileDialog dialog(OwnerWidget(options.owner), ToQString(options.title),
                       ToQString(options.initialFolder),
                       ToQString(FileFilterText(options.filters)));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!options.defaultExtension.empty())
        dialog.setDefaultSuffix(ToQString(options.defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ToStdString(dialog.selectedFiles().first());
}

} // namespace ui
