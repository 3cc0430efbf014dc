/*
 * Checks the sizes of menu entries and separators and the pieces of the menu picture drawn behind
 * them. The drawing tests use a picture whose pixels encode their own coordinates, so a pixel read
 * from the target tells which source pixel was copied there. Target pixels outside the drawn
 * pieces have to stay 0.
 */
#include "skin/logic/MenuPieces.h"

#include <gtest/gtest.h>

using namespace quib;

namespace {

// A "menu.bmp" whose pixels tell their origin: red = x, green = y, blue = 0x80.
gfx::Bitmap OriginMenu() {
    gfx::Bitmap menu(80, 45);
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 80; ++x)
            menu.Set(x, y, (x << 16) | (y << 8) | 0x80);
    return menu;
}

// Turns a target pixel back into its source position. A pixel without the blue mark did not come
// from the menu picture and gives {-1, -1}.
gfx::Point Origin(gfx::Pixel p) {
    if ((p & 0xFF) != 0x80)
        return {-1, -1};
    return {int(p >> 16), int((p >> 8) & 0xFF)};
}

} // namespace

// Widths are the caption plus 54, raised to the minimum: 10 + 54 = 64 becomes 100. An entry is at
// least 18 high, the last argument, and grows with a taller W. A separator stays at 5 up to a W of
// 20 and is 11 at 21.
TEST(MenuPieces, MeasuresEntriesAndSeparators) {
    struct Case {
        bool separator;
        int wHeight, captionWidth, minWidth;
        int width, height;
    } const cases[] = {
        {false, 13, 50, 0, 104, 18}, {false, 22, 50, 0, 104, 22}, {false, 13, 10, 100, 100, 18},
        {true, 13, 5, 0, 59, 5},     {true, 20, 5, 0, 59, 5},     {true, 21, 5, 0, 59, 11},
    };
    for (const Case& c : cases) {
        const MenuItemSize size =
            MeasureMenuItem(c.separator, c.wHeight, c.captionWidth, c.minWidth, 18);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height) << "W " << c.wHeight << (c.separator ? ", separator" : "");
    }
    EXPECT_EQ(MenuIconColumn(false, 13, 18, gfx::Rect{0, 0, 90, 18}) + 5, 27);
    EXPECT_EQ(MenuIconColumn(true, 13, 18, gfx::Rect{0, 0, 90, 5}), 22);
}

TEST(MenuPieces, BackgroundIsTwentyPixelsOfTheChosenRow) {
    const gfx::Bitmap menu = OriginMenu();
    for (const bool selected : {false, true}) {
        gfx::Bitmap target(130, 30);
        gfx::Canvas canvas(target);
        // The entry is only 18 high but the icon tile is 20, so the tile reaches two rows below
        // it, to row 23.
        DrawMenuBackground(canvas, menu, {5, 4, 125, 22}, selected);
        const int row = selected ? 20 : 0;
        EXPECT_EQ(Origin(target.At(5, 4)), (gfx::Point{0, row}));
        EXPECT_EQ(Origin(target.At(24, 23)), (gfx::Point{19, row + 19})) << "below the entry";
        EXPECT_EQ(Origin(target.At(25, 4)), (gfx::Point{20, row}));
        // Column 85 is 60 into the stretched part: 60 * 60 / 100 = 36, and 20 + 36 = 56.
        EXPECT_EQ(Origin(target.At(85, 4)), (gfx::Point{56, row})); // 60 columns onto 100
        EXPECT_EQ(Origin(target.At(124, 10)), (gfx::Point{79, row + 6}));
        EXPECT_EQ(target.At(125, 10), 0u);
        EXPECT_EQ(target.At(10, 24), 0u);
        EXPECT_EQ(target.At(4, 10), 0u);
    }
}

TEST(MenuPieces, SeparatorLineSitsInTheMiddleRightOfTheIconColumn) {
    const gfx::Bitmap menu = OriginMenu();
    gfx::Bitmap target(100, 30);
    gfx::Canvas canvas(target);
    const gfx::Rect text{40, 10, 100, 15}; // left edge already moved past the icon column
    DrawMenuSeparator(canvas, menu, text);
    EXPECT_EQ(Origin(target.At(10, 10)), (gfx::Point{0, 0}));   // tile from 40 - 30
    // The last of the 24 columns maps to 23 * 20 / 24, cut to 19.
    EXPECT_EQ(Origin(target.At(33, 29)), (gfx::Point{19, 19})); // stretched to 24 x 20
    EXPECT_EQ(target.At(34, 12), 0u);
    EXPECT_EQ(Origin(target.At(40, 12)), (gfx::Point{21, 40})); // m = 10 + 5 div 2
    // Source columns 21 to 59 are stretched over 40 to 89, while the five rows from 40 to 44 are
    // copied one to one onto 12 to 16.
    EXPECT_EQ(Origin(target.At(89, 16)), (gfx::Point{59, 44}));
    EXPECT_EQ(target.At(90, 12), 0u);
    EXPECT_EQ(target.At(50, 17), 0u);
    EXPECT_EQ(target.At(50, 11), 0u);
}
