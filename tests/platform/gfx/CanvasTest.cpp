/*
 * Checks Canvas drawing on tiny bitmaps, where the complete result can be written down. A test
 * sets the pen or brush colour, draws through a Canvas and then reads the Bitmap it was made for,
 * either by pixel or as rows of characters. The cases centre on edges: which border pixels belong
 * to a shape, and what remains when a shape or copy reaches outside.
 */
#include "platform/gfx/Canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace gfx;

namespace {

// Renders a bitmap as rows of characters: '.' for black, '#' for anything else.
std::string Picture(const Bitmap& b) {
    std::string s;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x)
            s += b.At(x, y) == 0 ? '.' : '#';
        s += '\n';
    }
    return s;
}

// Reads the same in both byte orders, so it needs no RGB call.
constexpr Color kWhite = 0xFFFFFF;

} // namespace

TEST(Canvas, ColoursAreBgrInTheApiAndRgbInPixels) {
    Bitmap b(1, 1);
    Canvas c(b);
    c.SetPixel(0, 0, RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(b.At(0, 0), 0x123456u);
    // RGB puts red in the lowest byte, so the colour stored as pixel 0x123456 comes back from the
    // API as 0x563412.
    EXPECT_EQ(c.GetPixel(0, 0), 0x563412u);
}

TEST(Canvas, RectangleIsHalfOpenWithPenOutline) {
    Bitmap b(5, 4);
    Canvas c(b);
    c.SetPenColor(RGB(255, 0, 0));
    c.SetBrushColor(RGB(0, 0, 255));
    // Covers columns 1 to 3 and rows 0 to 2. The outline therefore runs through (3, 2), while
    // column 4 and row 3 stay untouched.
    c.Rectangle({1, 0, 4, 3});
    EXPECT_EQ(b.At(1, 0), 0xFF0000u);
    EXPECT_EQ(b.At(3, 2), 0xFF0000u);
    EXPECT_EQ(b.At(2, 1), 0x0000FFu);
    EXPECT_EQ(b.At(4, 0), 0u);
    EXPECT_EQ(b.At(1, 3), 0u);
}

// An edge outside the bitmap must vanish, not move to the border. In the first case the left edge
// is at -1, so column 0 shows brush below the top edge. In the second the four edges are outside
// and only brush remains; its width is exactly INT_MAX. The third is two columns wide, so it is
// outline alone.
TEST(Canvas, RectangleClipsItsOutlineAndInside) {
    struct Case {
        Rect r;
        const char* picture; // '#' pen, '+' brush
    } cases[] = {
        {{-1, 1, 2, 100}, "...\n##.\n+#.\n"},
        {{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2}, "+++\n+++\n+++\n"},
        {{1, -5, 3, 2}, ".##\n.##\n...\n"},
    };
    for (const Case& k : cases) {
        Bitmap b(3, 3);
        Canvas c(b);
        c.SetPenColor(RGB(255, 0, 0));
        c.SetBrushColor(RGB(0, 0, 255));
        c.Rectangle(k.r);
        std::string picture;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x)
                picture += b.At(x, y) == 0xFF0000 ? '#' : b.At(x, y) == 0x0000FF ? '+' : '.';
            picture += '\n';
        }
        EXPECT_EQ(picture, k.picture)
            << k.r.left << "," << k.r.top << "," << k.r.right << "," << k.r.bottom;
    }
}

TEST(Canvas, FillRectClipsNegativeAndOversizedRectangles) {
    Bitmap b(3, 3);
    Canvas c(b);
    c.SetBrushColor(kWhite);
    c.FillRect({-5, -5, 2, 1});
    c.FillRect({2, 2, 100, 100});
    EXPECT_EQ(Picture(b), "##.\n...\n..#\n");
}

// A line from (3, 1) to (0, 1) paints columns 3, 2 and 1, and a line to its own start paints
// nothing.
TEST(Canvas, LinesLeaveOutTheEndPointInEveryDirection) {
    struct Case {
        Point from, to;
        const char* picture;
    } cases[] = {
        {{0, 1}, {3, 1}, "....\n###.\n....\n....\n"}, {{3, 1}, {0, 1}, "....\n.###\n....\n....\n"},
        {{1, 0}, {1, 3}, ".#..\n.#..\n.#..\n....\n"}, {{1, 3}, {1, 0}, "....\n.#..\n.#..\n.#..\n"},
        {{0, 0}, {3, 3}, "#...\n.#..\n..#.\n....\n"}, {{3, 0}, {0, 3}, "...#\n..#.\n.#..\n....\n"},
        {{2, 2}, {2, 2}, "....\n....\n....\n....\n"},
    };
    for (const Case& k : cases) {
        Bitmap b(4, 4);
        Canvas c(b);
        c.SetPenColor(kWhite);
        c.MoveTo(k.from.x, k.from.y);
        c.LineTo(k.to.x, k.to.y);
        EXPECT_EQ(Picture(b), k.picture)
            << k.from.x << "," << k.from.y << " -> " << k.to.x << "," << k.to.y;
        // The pen still moves to the unpainted end point, so a following LineTo starts there and
        // paints it.
        EXPECT_EQ(c.PenPos(), k.to);
    }
}

TEST(Canvas, LinesOutsideTheBitmapAreClipped) {
    Bitmap b(3, 3);
    Canvas c(b);
    c.SetPenColor(kWhite);
    c.MoveTo(-10, 1);
    c.LineTo(10, 1);
    EXPECT_EQ(Picture(b), "...\n###\n...\n");
}

// Pixel 2 is the telling one: 2 * 2 / 5 is 0.8, which truncates to source pixel 0 but would round
// to 1.
TEST(Canvas, StretchCopyPicksNearestSourcePixelByTruncation) {
    Bitmap src(2, 1);
    src.Set(0, 0, 0x000001);
    src.Set(1, 0, 0x000002);
    Bitmap dst(5, 1);
    Canvas(dst).CopyRect({0, 0, 5, 1}, src, {0, 0, 2, 1});
    // i * 2 / 5 for i = 0..4 gives 0 0 0 1 1.
    EXPECT_EQ(dst.At(2, 0), 1u);
    EXPECT_EQ(dst.At(3, 0), 2u);
    Bitmap shrunk(1, 1);
    // Shrinking takes source pixel 0 and does not blend the two.
    Canvas(shrunk).CopyRect({0, 0, 1, 1}, src, {0, 0, 2, 1});
    EXPECT_EQ(shrunk.At(0, 0), 1u);
}

TEST(Canvas, CopiesClipToBothBitmaps) {
    Bitmap src(2, 2, 0xFFFFFF);
    Bitmap dst(3, 3);
    Canvas c(dst);
    // The 2 x 2 source covers columns 2 and 3 and rows -1 and 0, so just its lower left pixel
    // lands, at (2, 0).
    c.Draw(2, -1, src);
    // A source rectangle reaching past the source copies only what exists.
    c.CopyRect({0, 1, 3, 2}, src, {1, 0, 4, 1});
    EXPECT_EQ(Picture(dst), "..#\n#..\n...\n");
}

TEST(Canvas, TransparentCopySkipsTheKeyColour) {
    Bitmap src(2, 1);
    src.Set(0, 0, 0xFF00FF);
    src.Set(1, 0, 0x00FF00);
    Bitmap dst(2, 1, 0x123456);
    // The first source pixel equals the key, so the target's own colour must survive there.
    Canvas(dst).CopyRectTransparent({0, 0, 2, 1}, src, {0, 0, 2, 1}, RGB(255, 0, 255));
    EXPECT_EQ(dst.At(0, 0), 0x123456u);
    EXPECT_EQ(dst.At(1, 0), 0x00FF00u);
}
