#pragma once

#include "platform/gfx/Bitmap.h"

#include <string>
#include <vector>

namespace quib {

// The program's window icon from the skin folder of programFolder: "AppIcon16.bmp" to
// "AppIcon256.bmp", one picture per size, each left empty when its file is missing or
// unreadable (a skin without them gives no icon).
std::vector<gfx::Bitmap> LoadAppIcon(const std::string& programFolder);

} // namespace quib
