#pragma once

#include "tools/skinart/SkinArt.h"

namespace quib::skinart {

// main.bmp and everything placed on it: buttons, bars, the info strip, the
// visualisation background and the two glyph strips.
void AddMainWindowPictures(std::vector<Picture>& out);

// The face of the main window without its controls.
gfx::Bitmap MainFace();

} // namespace quib::skinart
