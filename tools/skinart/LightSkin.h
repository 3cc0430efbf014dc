#pragma once

#include "platform/gfx/Bitmap.h"

#include <string>

namespace quib::skinart {

// The light skin: every picture of the default skin with its palette turned light for
// dark. Each colour keeps its hue and saturation and takes the opposite lightness, so the
// graphite chassis turns pale grey, the black displays white, the light ink dark; the key
// colour (magenta) stays exactly as it is, so the shapes and the glyphs' transparency hold.
inline constexpr const char* kLightSkinFolder = "Skins/Light/";

gfx::Pixel LightPixel(gfx::Pixel pixel);
gfx::Bitmap LightPicture(const gfx::Bitmap& picture);

} // namespace quib::skinart
