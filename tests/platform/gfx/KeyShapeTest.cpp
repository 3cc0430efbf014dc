/*
 * Draws small pictures as rows of text, turns them into a KeyShape and checks its views of the
 * opaque pixels against each other: runs per row, pixel count, point lookup and packed mask bits.
 * FromArt makes the bitmap and RunsText flattens the runs into one string, so a whole shape is
 * compared at once.
 */
#include "platform/gfx/KeyShape.h"

#include <gtest/gtest.h>

#include <string>

using namespace gfx;

namespace {

constexpr Color kKey = RGB(0x10, 0x20, 0x30); // pixel 0x102030; its reverse 0x302010 is opaque

// '#' opaque, '.' key colour; the opaque pixel is the key with red and blue swapped so that a
// key compared in the wrong byte order shows up.
Bitmap FromArt(const std::vector<std::string>& rows) {
    // The first row sets the width for the whole picture, so there must be at least one row and
    // the others must be as long.
    Bitmap b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.Set(x, y, rows[y][x] == '.' ? ToPixel(kKey) : 0x302010);
    return b;
}

// Runs are half-open and each row ends in a bar: opaque pixels 2 and 3 give "[2,4)", and a row
// without any gives just "|".
std::string RunsText(const KeyShape& s) {
    std::string out;
    for (int y = 0; y < s.Height(); ++y) {
        for (const auto& r : s.Runs(y))
            out += "[" + std::to_string(r.x1) + "," + std::to_string(r.x2) + ")";
        out += "|";
    }
    return out;
}

} // namespace

TEST(KeyShape, RowsBecomeRunsOfOpaquePixels) {
    const std::vector<std::string> art = {
        "..##..#..", //
        ".........", //
        "#########", //
        "#.#.#.#.#", //
    };
    const KeyShape shape = KeyShape::Of(FromArt(art), kKey);
    EXPECT_EQ(shape.Width(), 9);
    EXPECT_EQ(shape.Height(), 4);
    EXPECT_EQ(RunsText(shape), "[2,4)[6,7)||[0,9)|[0,1)[2,3)[4,5)[6,7)[8,9)|");
    // Row 0 has 2 + 1 opaque pixels, row 1 none, row 2 nine and row 3 five.
    EXPECT_EQ(shape.PixelCount(), 3 + 9 + 5);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(shape.Contains(x, y), art[y][x] == '#') << x << "," << y;
    // Points just past the left, right and bottom edges count as not opaque.
    EXPECT_FALSE(shape.Contains(-1, 2));
    EXPECT_FALSE(shape.Contains(9, 2));
    EXPECT_FALSE(shape.Contains(0, 4));
}

TEST(KeyShape, MaskHasOneBitPerPixelMostSignificantFirst) {
    const KeyShape shape = KeyShape::Of(FromArt({"#........#", "..######.."}), kKey);
    EXPECT_EQ(shape.MaskBytesPerRow(), 2);
    // Row 0 has pixel 0 in bit 7 of its first byte (0x80) and pixel 9 in bit 6 of its second
    // (0x40). Row 1 has pixels 2 to 7, the low six bits: 0x3F.
    EXPECT_EQ(shape.MaskBits(), (std::vector<std::uint8_t>{0x80, 0x40, 0x3F, 0x00}));
}

TEST(KeyShape, MaskBitsAgreeWithTheShapeForRunsAcrossBytes) {
    const KeyShape shape = KeyShape::Of(FromArt({
                                            "#######################.........#",
                                            "........########........########.",
                                            "...#.......#############.........",
                                            "#................................",
                                        }),
                                        kKey);
    const auto bits = shape.MaskBits();
    const int stride = shape.MaskBytesPerRow();
    // 33 columns need five bytes. The loops below index with this stride, so a wrong one ends the
    // test here.
    ASSERT_EQ(stride, 5);
    for (int y = 0; y < shape.Height(); ++y)
        for (int x = 0; x < shape.Width(); ++x)
            EXPECT_EQ((bits[y * stride + x / 8] >> (7 - x % 8)) & 1, shape.Contains(x, y) ? 1 : 0)
                << x << "," << y;
    // Only bit 7 of the fifth byte belongs to a pixel, column 32; the other seven are padding.
    for (int y = 0; y < shape.Height(); ++y)
        EXPECT_EQ(bits[y * stride + 4] & 0x7F, 0) << "padding bits stay clear";
}

TEST(KeyShape, EmptyPictureHasNoRuns) {
    const KeyShape shape = KeyShape::Of(Bitmap(), kKey);
    EXPECT_EQ(shape.Height(), 0);
    EXPECT_TRUE(shape.AllRuns().empty());
    EXPECT_TRUE(shape.MaskBits().empty());
    // Row 0 does not exist in this shape, yet asking for it gives an empty list.
    EXPECT_TRUE(shape.Runs(0).empty());
}
