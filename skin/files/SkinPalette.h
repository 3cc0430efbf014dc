#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"

namespace quib {

// The colours a window drawn with ordinary widgets takes from the skin, so that it looks as
// if it belongs to the skinned windows: the face's mean colour (its key-coloured pixels
// left out) as the window colour, a darker or lighter shade of it for fields, the seek bar's
// selected picture's mean colour as the accent, and black or white text, whichever stands
// out more from the window colour.
struct SkinPalette {
    gfx::Color window = gfx::RGB(64, 64, 64);
    gfx::Color field = gfx::RGB(40, 40, 40);
    gfx::Color text = gfx::RGB(255, 255, 255);
    gfx::Color accent = gfx::RGB(90, 140, 220);
    friend bool operator==(const SkinPalette&, const SkinPalette&) = default;
};

// face: the main window's picture (its pixel (0, 0) is the key colour); accent: the seek
// bar's selected picture. Empty pictures keep the default colours.
SkinPalette PaletteOf(const gfx::Bitmap& face, const gfx::Bitmap& accent);

} // namespace quib
