#pragma once

#include "tools/skinart/Art.h"

#include <string_view>

namespace quib::skinart {

// A capital-letter pixel font five pixels high, drawn by hand: letters, digits and a
// little punctuation. Lower-case letters are drawn as capitals; unknown characters
// as a space.
class PixelFont {
public:
    static constexpr int kHeight = 5;

    // Width of the text at the given scale, with `spacing` empty columns between characters.
    static int TextWidth(std::string_view text, int scale = 1, int spacing = 1);
    // Draws the text with its top-left corner at (x, y); each font pixel becomes a
    // scale x scale square.
    static void Draw(Bitmap& bmp, int x, int y, std::string_view text, Pixel color, int scale = 1,
                     int spacing = 1);

    static const Sprite& Glyph(char c);
};

} // namespace quib::skinart
