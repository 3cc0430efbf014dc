/*
 * Runs the modal message box and the dialogs for opening files and folders, and can end them from
 * outside. Both file functions share RunOpenDialog and differ in the file mode and in how many
 * paths they return. Each call blocks in an event loop of its own, which is what EndModalLoops
 * breaks off.
 */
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

std::vector<std::string> RunOpenDialog(const OpenFileOptions& options, QFileDialog::FileMode mode) {
    QFileDialog dialog(OwnerWidget(options.owner), ToQString(options.title),
                       ToQString(options.initialFolder),
                       ToQString(FileFilterText(options.filters)));
    dialog.setFileMode(mode);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!options.defaultExtension.empty())
        dialog.setDefaultSuffix(ToQString(options.defaultExtension));
    std::vector<std::string> chosen;
    if (dialog.exec() != QDialog::Accepted)
        return chosen;
    for (const QString& file : dialog.selectedFiles())
        chosen.push_back(ToStdString(file));
    return chosen;
}

} // namespace

std::string FileFilterText(const std::vector<FileFilter>& filters) {
    std::string text;
    for (const FileFilter& filter : filters) {
        std::string patterns;
        // Qt separates patterns by spaces and whole filters by ";;", so "*.mp3;*.ogg" has to
        // become "*.mp3 *.ogg" before the entries are joined.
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
        // Popups go first, because a menu opened over a dialog is the inner one. Closing only
        // tells a loop to stop; the calls that wait in these loops return after this function has.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            // Rejecting makes exec() report a cancelled dialog, so RunOpenDialog returns its empty
            // list and the callers see no choice.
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
    std::vector<std::string> chosen = RunOpenDialog(options, QFileDialog::ExistingFile);
    if (chosen.empty())
        return std::nullopt;
    return chosen.front();
}

std::vector<std::string> ShowOpenFilesDialog(const OpenFileOptions& options) {
    return RunOpenDialog(options, QFileDialog::ExistingFiles);
}

std::optional<std::string> ShowFolderDialog(const FolderOptions& options) {
    const QString folder = QFileDialog::getExistingDirectory(
        OwnerWidget(options.owner), ToQString(options.title), ToQString(options.initialFolder));
    // Qt returns an empty string when the user cancels.
    if (folder.isEmpty())
        return std::nullopt;
    return ToStdString(folder);
}

} // namespace ui
