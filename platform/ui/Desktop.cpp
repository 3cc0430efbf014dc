/*
 * Gives the program the desktop's services through Qt: clipboard, file manager, a yes/no question
 * and the save dialog. Text is converted between std::string and QString on the way in and out.
 * The question and the save dialog block until the user has answered.
 */
#include "platform/ui/Desktop.h"

#include "platform/ui/ControlWidget.h"
#include "platform/ui/FileFilterText.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/Window.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>

namespace ui {

void SetClipboardText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(ToQString(text), QClipboard::Clipboard);
    // Where a selection exists, as on X11, this lets a middle click paste the text too.
    if (clipboard->supportsSelection())
        clipboard->setText(ToQString(text), QClipboard::Selection);
}

std::string ClipboardText() {
    return ToStdString(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

bool OpenFolderInFileManager(const std::string& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(folder)));
}

bool AskYesNo(Window* owner, const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Question, ToQString(caption), ToQString(text),
                    QMessageBox::Yes | QMessageBox::No, owner ? &owner->Widget() : nullptr);
    // Enter thus answers No, and any result other than Yes counts as No.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::string> ShowSaveFileDialog(const OpenFileOptions& options, int* selectedFilter) {
    QFileDialog dialog(options.owner ? &options.owner->Widget() : nullptr, ToQString(options.title),
                       ToQString(options.initialFolder),
                       ToQString(FileFilterText(options.filters)));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!options.defaultExtension.empty())
        dialog.setDefaultSuffix(ToQString(options.defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The index matches options.filters, since FileFilterText writes one entry per filter in
    // order: the second filter gives 1. A cancelled dialog leaves the caller's variable untouched.
    if (selectedFilter)
        *selectedFilter =
            static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    return ToStdString(dialog.selectedFiles().first());
}

} // namespace ui
