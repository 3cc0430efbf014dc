/*
 * Draws the name as discs, one for each '#' in a table of hand-drawn letter sprites, and measures
 * it from the same table, so a changed letter alters both.
 */
#include "tools/skinart/Logo.h"

namespace quib::skinart {

namespace {

const std::vector<Sprite>& LogoLetters() {
    static const std::vector<Sprite> letters = {
        {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},
        {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
        {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"},
        {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},
    };
    return letters;
}

} // namespace

void DrawLogo(Bitmap& bmp, int x, int y, int pitch, int dot, Pixel color, bool glow) {
    for (const Sprite& letter : LogoLetters()) {
        for (int j = 0; j < SpriteHeight(letter); ++j)
            for (int i = 0; i < static_cast<int>(letter[j].size()); ++i)
                if (letter[j][i] == '#') {
                    const int px = x + i * pitch, py = y + j * pitch;
                    // The halo reaches one pixel beyond the dot and mixes with the colour already
                    // in the picture, so it has to be read and drawn before the dot covers that
                    // pixel.
                    if (glow)
                        FillDisc(bmp, px - 1, py - 1, dot + 2, Mix(bmp.At(px, py), color, 1, 3));
                    FillDisc(bmp, px, py, dot, color);
                    if (dot >= 3)
                        Plot(bmp, px + dot / 2 - 1, py + dot / 2 - 1,
                             Mix(color, Rgb(255, 255, 255), 2, 5));
                }
        x += (SpriteWidth(letter) + 1) * pitch;
    }
}

int LogoWidth(int pitch) {
    // Starting at -1 drops the gap after the last letter: 6 + 6 + 4 + 6 - 1 = 21 columns, or 63
    // pixels at a pitch of 3.
    int cols = -1;
    for (const Sprite& letter : LogoLetters())
        cols += SpriteWidth(letter) + 1;
    return cols * pitch;
}

} // namespace quib::skinart
