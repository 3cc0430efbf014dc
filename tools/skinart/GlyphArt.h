#pragma once

#include "tools/skinart/SkinArt.h"

namespace quib::skinart {

// The digit strips of the time and bit-rate displays, on the transparent magenta.
void AddGlyphPictures(std::vector<Picture>& out);

} // namespace quib::skinart
