/*
 * Checks the lookup of characters in two glyph strips and the drawing of text from them. Instead
 * of real artwork the drawing tests use a generated strip in which a cell's pixels hold its index
 * plus one, so a pixel read back from the target tells which glyph landed there. Targets start out
 * filled with a face colour, which shows where nothing was drawn.
 */
#include "app/GlyphText.h"

#include <gtest/gtest.h>

#include <string>

using namespace quib;

namespace {

// Larger than the cell numbers the tests expect, so an untouched pixel cannot pass for a glyph.
constexpr gfx::Pixel kFace = 0x101010;
constexpr gfx::Pixel kMagenta = 0xFF00FF;

// A strip for a layout whose every cell is filled with a pixel value that names the cell
// (index + 1), except its top-left pixel, which is transparent magenta.
gfx::Bitmap NumberedStrip(const GlyphStrip& layout) {
    const int cells = static_cast<int>(layout.order.size());
    gfx::Bitmap strip(cells * layout.cellWidth, layout.cellHeight, 0);
    for (int cell = 0; cell < cells; ++cell)
        for (int y = 0; y < layout.cellHeight; ++y)
            for (int x = 0; x < layout.cellWidth; ++x)
                strip.Set(cell * layout.cellWidth + x, y,
                          x == 0 && y == 0 ? kMagenta : static_cast<gfx::Pixel>(cell + 1));
    return strip;
}

// The cell drawn at target's column x, as the cell value found at (x + 1, 0).
gfx::Pixel CellAt(const gfx::Bitmap& target, int x) {
    // One pixel to the right, because a cell's top-left pixel is the transparent one and would
    // show the target's old content.
    return target.At(x + 1, 0);
}

TEST(GlyphStripTest, CellsOfTheTwoStrips) {
    // A cell's left edge is its index times the cell width: ':' follows the ten digits, so it
    // starts at 10 * 13 = 130 here and at 10 * 4 = 40 in the narrower strip.
    EXPECT_EQ(kTimeGlyphs.Cell('0')->left, 0);
    EXPECT_EQ(kTimeGlyphs.Cell('9')->left, 117);
    EXPECT_EQ(kTimeGlyphs.Cell(':')->left, 130);
    EXPECT_EQ(kTimeGlyphs.Cell('-')->left, 143);
    EXPECT_EQ(kTimeGlyphs.Cell(' ')->left, 156);
    EXPECT_EQ(*kTimeGlyphs.Cell('5'), gfx::Rect::FromSize(65, 0, 13, 8));
    EXPECT_EQ(kBitGlyphs.Cell('9')->left, 36);
    EXPECT_EQ(kBitGlyphs.Cell(':')->left, 40);
    EXPECT_EQ(kBitGlyphs.Cell('M')->left, 44);
    EXPECT_EQ(kBitGlyphs.Cell(' ')->left, 48);
    EXPECT_EQ(*kBitGlyphs.Cell('7'), gfx::Rect::FromSize(28, 0, 4, 5));
    EXPECT_FALSE(kTimeGlyphs.Cell('M'));
    EXPECT_FALSE(kBitGlyphs.Cell('-'));
}

TEST(DrawGlyphTextTest, TimeGlyphsLieOneCellApartAndCutAtTheTargetsEdge) {
    const gfx::Bitmap strip = NumberedStrip(kTimeGlyphs);
    gfx::Bitmap box(169, 15, kFace);
    DrawGlyphText(box, 0, strip, kTimeGlyphs, "01:02:03");
    const std::string order(kTimeGlyphs.order);
    const std::string text = "01:02:03";
    for (std::size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(CellAt(box, 13 * static_cast<int>(i)), order.find(text[i]) + 1) << i;
    // The last glyph starts at 91; the transparent pixel keeps the face.
    EXPECT_EQ(box.At(91, 0), kFace);
    // The last glyph, '3', covers columns 91 to 103 and rows 0 to 7, so this is its bottom-right
    // pixel, with value 3 + 1.
    EXPECT_EQ(box.At(103, 7), 4u);
    EXPECT_EQ(box.At(104, 0), kFace);
    EXPECT_EQ(box.At(0, 8), kFace) << "rows below the cell stay as they were";

    gfx::Bitmap narrow(20, 8, kFace);
    DrawGlyphText(narrow, 0, strip, kTimeGlyphs, "12"); // the second glyph is cut at 20
    EXPECT_EQ(narrow.At(19, 3), 3u);
}

TEST(DrawGlyphTextTest, BitInfoDigitsFromAnOffset) {
    const gfx::Bitmap strip = NumberedStrip(kBitGlyphs);
    gfx::Bitmap box(60, 8, kFace);
    // Three cells of 4 pixels end at column 12; the two from 45 end at 53.
    DrawGlyphText(box, 0, strip, kBitGlyphs, "128");
    DrawGlyphText(box, 45, strip, kBitGlyphs, "44");
    EXPECT_EQ(CellAt(box, 0), 2u);
    EXPECT_EQ(CellAt(box, 4), 3u);
    EXPECT_EQ(CellAt(box, 8), 9u);
    EXPECT_EQ(box.At(12, 1), kFace);
    EXPECT_EQ(CellAt(box, 45), 5u);
    EXPECT_EQ(CellAt(box, 49), 5u);
    EXPECT_EQ(box.At(53, 1), kFace);
}

TEST(DrawGlyphTextTest, CharactersTheStripLacksLeaveTheirCell) {
    const gfx::Bitmap strip = NumberedStrip(kTimeGlyphs);
    gfx::Bitmap box(169, 15, kFace);
    // The unknown 'x' still takes up its 13 pixels, so '2' lands at 26.
    DrawGlyphText(box, 0, strip, kTimeGlyphs, "1x2");
    EXPECT_EQ(CellAt(box, 0), 2u);
    EXPECT_EQ(CellAt(box, 13), kFace);
    EXPECT_EQ(CellAt(box, 26), 3u);

    gfx::Bitmap untouched(169, 15, kFace);
    DrawGlyphText(untouched, 0, gfx::Bitmap(), kTimeGlyphs, "12:34"); // a missing strip
    EXPECT_EQ(untouched.At(5, 5), kFace);
}

} // namespace
