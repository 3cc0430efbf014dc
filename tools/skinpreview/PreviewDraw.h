#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Rect.h"
#include "tools/skinart/Art.h"

#include <string>

// Drawing steps the mock-ups share: the way the player puts skin pictures on its windows.
namespace quib::skinpreview {

constexpr gfx::Pixel kMagenta = skinart::Rgb(255, 0, 255);
constexpr gfx::Pixel kDesktop = skinart::Rgb(86, 104, 122);

// Frame `index` of a strip of `frames` frames; the frame width is the strip width div frames.
gfx::Bitmap Frame(const gfx::Bitmap& strip, int frames, int index);
void Place(gfx::Bitmap& target, int x, int y, const gfx::Bitmap& src);
void Stretch(gfx::Bitmap& target, const gfx::Rect& dest, const gfx::Bitmap& src);
// Text from a strip of glyph cells, leaving out magenta, as the time and bit-rate displays do.
void GlyphText(gfx::Bitmap& target, int x, int y, const std::string& text, const gfx::Bitmap& strip,
               const std::string& cells, int cellW, int cellH);
// Shows the key-coloured pixels of `band` of `window` (placed at ox, oy in out) as desktop.
void KeyCut(gfx::Bitmap& out, const gfx::Bitmap& window, int ox, int oy, const gfx::Rect& band,
            gfx::Pixel key);

} // namespace quib::skinpreview
