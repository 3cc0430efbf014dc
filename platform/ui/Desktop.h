#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"

namespace ui {

class Window;

// Puts text on the system clipboard (and the X11 selection where there is one).
void SetClipboardText(const std::string& text);
std::string ClipboardText();

// Opens a local folder in the desktop's file manager; false when nothing could open it.
bool OpenFolderInFileManager(const std::string& folder);

// A modal question with Yes and No; true for Yes.
bool AskYesNo(Window* owner, const std::string& caption, const std::string& text);

// The save dialog: the chosen path (with the chosen filter's extension added to a name that
// has none), or nothing when the user cancelled. selectedFilter, when given, gets the index
// of the filter the user chose.
std::optional<std::string> ShowSaveFileDialog(const OpenFileOptions& options,
                                              int* selectedFilter = nullptr);

} // namespace ui
