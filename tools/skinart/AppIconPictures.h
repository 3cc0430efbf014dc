#pragma once

#include "tools/skinart/SkinArt.h"

#include <array>

namespace quib::skinart {

// The sizes of the program's window icon, one square picture each.
inline constexpr std::array<int, 6> kAppIconSizes{16, 32, 48, 64, 128, 256};

// "AppIcon16.bmp" ... "AppIcon256.bmp": the program's icon (DrawAppIcon) for its windows, on
// the key colour where the icon is more transparent than opaque.
void AddAppIconPictures(std::vector<Picture>& out);

} // namespace quib::skinart
