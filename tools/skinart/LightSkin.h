#pragma once

#include "platform/gfx/Bitmap.h"

#include <string>

namespace quib::skinart {

// The light skin: every picture of the default skin with its palette turned light for
// dark. Each colour keeps its hue and saturation and takes the opposite lightness, so the
// graphite chassis turns pale grey and the light ink dark; the black glass of the displays
// and the outlines (the darkest colours) stay as they are, and so do the pictures the
// program writes white text or light digits on (the info bar, the digit strips, the
// visualisation background, the menu, the tabs), so that all of it stays readable. The key
// colour (magenta) stays exactly as it is, so the shapes and the glyphs' transparency hold.
inline constexpr const char* kLightSkinFolder = "Skins/Light/";

gfx::Pixel LightPixel(gfx::Pixel pixel);
// The light skin's version of the default skin's picture of that file name.
gfx::Bitmap LightPicture(const std::string& name, const gfx::Bitmap& picture);
// Whether the light skin keeps that picture as the default skin has it.
bool KeptInLightSkin(const std::string& name);

} // namespace quib::skinart
