#pragma once

#include "platform/ui/Dialogs.h"

#include <string>
#include <vector>

namespace ui {

// The filter list in Qt's form: "Audio files (*.mp3 *.ogg);;All files (*)".
std::string FileFilterText(const std::vector<FileFilter>& filters);

} // namespace ui
