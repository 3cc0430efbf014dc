#pragma once

#include "tools/skinart/Art.h"

namespace quib::skinart {

// The name "QUIB" in a seven-row dot-matrix face: each dot a disc of `dot` pixels on a
// grid of `pitch`, with a soft glow around it when asked.
void DrawLogo(Bitmap& bmp, int x, int y, int pitch, int dot, Pixel color, bool glow);
int LogoWidth(int pitch);

} // namespace quib::skinart
