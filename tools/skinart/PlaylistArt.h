#pragma once

#include "tools/skinart/SkinArt.h"

namespace quib::skinart {

// The playlist window's frame pieces, tabs, scroll bar, row icon and buttons, drawn for
// the window's default size of 451 x 562.
void AddPlaylistPictures(std::vector<Picture>& out);

} // namespace quib::skinart
