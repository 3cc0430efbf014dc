/*
 * Draws two strips of equal-width glyph cells, for a time display and a bit-rate display, and
 * appends them to the caller's picture list. A glyph's cell follows from its character's index in
 * an order string. Both strips start out filled with the key colour and receive just the inked
 * pixels, so gaps and the space cell stay transparent.
 */
#include "tools/skinart/GlyphArt.h"

#include "tools/skinart/Art.h"
#include "tools/skinart/Palette.h"
#include "tools/skinart/PixelFont.h"

#include <string>

namespace quib::skinart {

namespace {

namespace pal = palette;

// The cells hold "0" to "9", ":", "-" and space, in that order.
const std::string kCellOrder = "0123456789:- ";

// The digits are 11 pixels wide in their 13-pixel cells: drawn at 9 and widened by doubling
// the middle column twice, except "1" and "7", whose strokes would thicken.
Sprite Widened(const Sprite& narrow) {
    Sprite wide;
    // Columns 0 to 3, column 4 three times, then columns 5 to 8 make 11 from 9: "##.....##"
    // becomes "##.......##". A row needs at least five characters; a digit without rows stays
    // empty.
    for (const std::string& row : narrow)
        wide.push_back(row.substr(0, 4) + std::string(3, row[4]) + row.substr(5));
    return wide;
}

const Sprite& TimeDigit(char c) {
    static const std::vector<Sprite> digits = [] {
        const std::vector<Sprite> narrow = {
            {".#######.", "##.....##", "##.....##", "##.....##", "##.....##", "##.....##",
             "##.....##", ".#######."},
            {},
            {".#######.", "##.....##", ".......##", ".#######.", "##.......", "##.......",
             "##.......", "#########"},
            {".#######.", "##.....##", ".......##", "...#####.", ".......##", ".......##",
             "##.....##", ".#######."},
            {"##.....##", "##.....##", "##.....##", "#########", ".......##", ".......##",
             ".......##", ".......##"},
            {"#########", "##.......", "##.......", "########.", ".......##", ".......##",
             "##.....##", ".#######."},
            {".#######.", "##.......", "##.......", "########.", "##.....##", "##.....##",
             "##.....##", ".#######."},
            {},
            {".#######.", "##.....##", "##.....##", ".#######.", "##.....##", "##.....##",
             "##.....##", ".#######."},
            {".#######.", "##.....##", "##.....##", "##.....##", ".########", ".......##",
             ".......##", ".#######."},
        };
        std::vector<Sprite> wide;
        for (const Sprite& digit : narrow)
            wide.push_back(Widened(digit));
        // The empty entries for 1 and 7 hold their places so that c - '0' indexes the right digit;
        // their ready-made 11-pixel forms go in after the widening.
        wide[1] = {".....##....", "....###....", "...####....", ".....##....",
                   ".....##....", ".....##....", ".....##....", "...######.."};
        wide[7] = {"###########", ".........##", "........##.", ".......##..",
                   "......##...", ".....##....", ".....##....", ".....##...."};
        return wide;
    }();
    static const Sprite colon = {"..", "..", "##", "##", "..", "##", "##", ".."};
    static const Sprite dash = {".........", ".........", ".........", "#########",
                                "#########", ".........", ".........", "........."};
    static const Sprite blank = {};
    if (c >= '0' && c <= '9')
        return digits[c - '0'];
    // Any other character gets a sprite without rows, so nothing is stamped for it.
    return c == ':' ? colon : c == '-' ? dash : blank;
}

Bitmap TimeGlyphs() {
    constexpr int kCellW = 13, kCellH = 8;
    Bitmap strip(kCellW * static_cast<int>(kCellOrder.size()), kCellH, pal::kKey);
    for (std::size_t i = 0; i < kCellOrder.size(); ++i) {
        const Sprite& glyph = TimeDigit(kCellOrder[i]);
        // Centring leaves out the cell's last column: an 11-pixel digit gets offset (12 - 11) / 2
        // = 0, the 2-pixel colon 5 and the 9-pixel dash 1.
        const int x0 = kCellW * static_cast<int>(i) + (kCellW - 1 - SpriteWidth(glyph)) / 2;
        // Stamp takes one colour per call, so each row goes in as a sprite of its own, from kDigit
        // in row 0 to kDigitLow in row 7.
        for (int y = 0; y < SpriteHeight(glyph); ++y)
            Stamp(strip, x0, y, {glyph[y]}, Mix(pal::kDigit, pal::kDigitLow, y, kCellH - 1));
    }
    return strip;
}

Bitmap BitRateGlyphs() {
    constexpr int kCellW = 4;
    static const Sprite mega = {"#.#", "###", "#.#", "#.#", "#.#"};
    // Cell 11 holds "M" here, where the time strip has "-".
    const std::string order = "0123456789:M ";
    Bitmap strip(kCellW * static_cast<int>(order.size()), PixelFont::kHeight, pal::kKey);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Sprite& glyph = order[i] == 'M' ? mega : PixelFont::Glyph(order[i]);
        if (order[i] != ' ')
            Stamp(strip, kCellW * static_cast<int>(i), 0, glyph, pal::kDigit);
    }
    return strip;
}

} // namespace

void AddGlyphPictures(std::vector<Picture>& out) {
    out.push_back({"Time_skin.bmp", Place::Skin, 1, TimeGlyphs()});
    out.push_back({"BRINFO_skin.bmp", Place::Skin, 1, BitRateGlyphs()});
}

} // namespace quib::skinart
