#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

class Window;

enum class MessageIcon { Information, Error };

// A modal message box with an OK button; returns when it is dismissed. owner may be nullptr.
void ShowMessageBox(Window* owner, const std::string& caption, const std::string& text,
                    MessageIcon icon);

struct FileFilter {
    std::string description; // "Audio files"
    std::string patterns;    // "*.mp3;*.ogg", separated by ';'
};

struct OpenFileOptions {
    std::string title;
    std::vector<FileFilter> filters;
    std::string defaultExtension; // "mp3": added to a typed name that has none
    std::string initialFolder;
    Window* owner = nullptr;
};

// The full path of the chosen file, or nothing when the user cancelled.
std::optional<std::string> ShowOpenFileDialog(const OpenFileOptions& options);
// The full paths of the chosen files in the dialog's order; empty when the user cancelled.
std::vector<std::string> ShowOpenFilesDialog(const OpenFileOptions& options);

struct FolderOptions {
    std::string title;
    std::string initialFolder;
    Window* owner = nullptr;
};

// The chosen folder's full path, or nothing when the user cancelled.
std::optional<std::string> ShowFolderDialog(const FolderOptions& options);

// Ends every open menu, message box and dialog as cancelled, innermost first, so that the
// calls that opened them return. A close request from outside the program (a signal at
// logout) runs it before closing the main window.
void EndModalLoops();

} // namespace ui
