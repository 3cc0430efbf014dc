/*
 * Draws and measures text in a tiny font whose glyphs are sprites of '#' and '.'. Characters are
 * looked up through Glyph, which folds case and substitutes the space, so measuring and drawing
 * agree on the width of unknown characters too. Glyphs are proportional: the pen moves on by each
 * one's own width plus the spacing, both multiplied by the scale.
 */
#include "tools/skinart/PixelFont.h"

#include <cctype>
#include <map>

namespace quib::skinart {

namespace {

// Built on first use and kept for the whole run, so Glyph can hand out references into it. A glyph
// needs exactly kHeight rows of equal length, because the drawing loops index five rows without
// checking and one width stands for the whole glyph. Widths may differ between glyphs, from 1 for
// '!' to 5 for 'M'.
const std::map<char, Sprite>& Glyphs() {
    static const std::map<char, Sprite> glyphs = {
        {' ', {"..", "..", "..", "..", ".."}},
        {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
        {'B', {"##.", "#.#", "##.", "#.#", "##."}},
        {'C', {".##", "#..", "#..", "#..", ".##"}},
        {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
        {'E', {"###", "#..", "##.", "#..", "###"}},
        {'F', {"###", "#..", "##.", "#..", "#.."}},
        {'G', {".##", "#..", "#.#", "#.#", ".##"}},
        {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
        {'I', {"###", ".#.", ".#.", ".#.", "###"}},
        {'J', {"..#", "..#", "..#", "#.#", ".#."}},
        {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
        {'L', {"#..", "#..", "#..", "#..", "###"}},
        {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
        {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
        {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
        {'P', {"##.", "#.#", "##.", "#..", "#.."}},
        {'Q', {".##.", "#..#", "#..#", "#.#.", ".#.#"}},
        {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
        {'S', {".##", "#..", ".#.", "..#", "##."}},
        {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
        {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
        {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
        {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
        {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
        {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
        {'Z', {"###", "..#", ".#.", "#..", "###"}},
        {'0', {"###", "#.#", "#.#", "#.#", "###"}},
        {'1', {".#.", "##.", ".#.", ".#.", "###"}},
        {'2', {"###", "..#", "###", "#..", "###"}},
        {'3', {"###", "..#", ".##", "..#", "###"}},
        {'4', {"#.#", "#.#", "###", "..#", "..#"}},
        {'5', {"###", "#..", "###", "..#", "###"}},
        {'6', {"###", "#..", "###", "#.#", "###"}},
        {'7', {"###", "..#", ".#.", ".#.", ".#."}},
        {'8', {"###", "#.#", "###", "#.#", "###"}},
        {'9', {"###", "#.#", "###", "..#", "###"}},
        {'.', {".", ".", ".", ".", "#"}},
        {',', {"..", "..", "..", ".#", "#."}},
        {':', {".", "#", ".", "#", "."}},
        {'-', {"...", "...", "###", "...", "..."}},
        {'+', {"...", ".#.", "###", ".#.", "..."}},
        {'/', {"..#", "..#", ".#.", "#..", "#.."}},
        {'!', {"#", "#", "#", ".", "#"}},
        {'?', {"##.", "..#", ".#.", "...", ".#."}},
        {'\'', {"#", "#", ".", ".", "."}},
        {'(', {".#", "#.", "#.", "#.", ".#"}},
        {')', {"#.", ".#", ".#", ".#", "#."}},
        {'&', {".#..", "#.#.", ".#..", "#.#.", ".#.#"}},
        {'_', {"...", "...", "...", "...", "###"}},
        {'@', {".##.", "#..#", "#.##", "#...", ".##."}},
    };
    return glyphs;
}

} // namespace

const Sprite& PixelFont::Glyph(char c) {
    const auto& glyphs = Glyphs();
    // toupper is defined only for unsigned char values and EOF, so a char that may be negative,
    // such as a byte of UTF-8 text, has to be converted first.
    const auto it = glyphs.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    // The space entry must stay in the table, as at() throws without it. Lookup goes byte by byte,
    // so a two-byte UTF-8 character becomes two spaces.
    return it != glyphs.end() ? it->second : glyphs.at(' ');
}

int PixelFont::TextWidth(std::string_view text, int scale, int spacing) {
    int width = 0;
    // Spacing counts only between characters and grows with the scale: "QUIB" is 13 + 3 = 16
    // pixels at scale 1 and 32 at scale 2. Empty text gives 0.
    for (std::size_t i = 0; i < text.size(); ++i)
        width += SpriteWidth(Glyph(text[i])) * scale + (i + 1 < text.size() ? spacing * scale : 0);
    return width;
}

void PixelFont::Draw(Bitmap& bmp, int x, int y, std::string_view text, Pixel color, int scale,
                     int spacing) {
    for (char c : text) {
        const Sprite& glyph = Glyph(c);
        for (int j = 0; j < kHeight; ++j)
            for (int i = 0; i < static_cast<int>(glyph[j].size()); ++i)
                if (glyph[j][i] == '#')
                    FillRect(bmp, Rect::FromSize(x + i * scale, y + j * scale, scale, scale),
                             color);
        // x is the function's own copy, so the gap added after the last character has no effect
        // outside. A caller that continues the line takes TextWidth and adds the gap itself.
        x += (SpriteWidth(glyph) + spacing) * scale;
    }
}

int PixelFont::DotsWidth(std::string_view text, int pitch) {
    return TextWidth(text, pitch, 1);
}

void PixelFont::DrawDots(Bitmap& bmp, int x, int y, std::string_view text, Pixel color, int pitch,
                         int dot) {
    for (char c : text) {
        const Sprite& glyph = Glyph(c);
        for (int j = 0; j < kHeight; ++j)
            for (int i = 0; i < static_cast<int>(glyph[j].size()); ++i)
                if (glyph[j][i] == '#')
                    FillDisc(bmp, x + i * pitch, y + j * pitch, dot, color);
        x += (SpriteWidth(glyph) + 1) * pitch;
    }
}

} // namespace quib::skinart
