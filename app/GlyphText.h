#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

#include <optional>
#include <string_view>

namespace quib {

// A glyph strip: one row of equal character cells from x = 0, the characters in `order`.
struct GlyphStrip {
    int cellWidth = 0;
    int cellHeight = 0;
    std::string_view order;

    // The cell of character c in the strip, or nothing for a character the strip lacks.
    std::optional<gfx::Rect> Cell(char c) const;
};

// "0" ... "9", ":", "-", space in cells of 13 x 8 ("Time_skin.bmp").
inline constexpr GlyphStrip kTimeGlyphs{13, 8, "0123456789:- "};
// "0" ... "9", ":", "M", space in cells of 4 x 5 ("BRINFO_skin.bmp").
inline constexpr GlyphStrip kBitGlyphs{4, 5, "0123456789:M "};

// The glyphs' transparent colour: magenta.
inline constexpr gfx::Color kGlyphTransparent = 0xFF00FF;

// Draws text's characters one cell apart from (x, 0) of target, leaving out the strip's
// transparent pixels; a character the strip lacks leaves its cell as it was.
void DrawGlyphText(gfx::Bitmap& target, int x, const gfx::Bitmap& strip, const GlyphStrip& layout,
                   std::string_view text);

} // namespace quib
