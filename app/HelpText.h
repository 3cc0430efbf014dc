#pragma once

#include "app/TextWindow.h"

#include <vector>

namespace quib {

// The key table in the current language, as the hot-key window shows it.
std::vector<TextRow> KeyRows();
// The help: the mouse actions of both windows, then the key table.
std::vector<TextRow> HelpRows();

} // namespace quib
