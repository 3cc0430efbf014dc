/*
 * Checks how a strip of equally wide frames is divided, which frame stands for each button state,
 * and which pixels a copied frame gets. The strips are built in memory, so no picture files are
 * needed.
 */
#include "skin/logic/FrameStrip.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quib;

// With 6 frames the toggled pair starts at 6 / 2 = 3, which leaves frames 2 and 5 unused. With a
// single frame 1 / 2 is 0, so both states share the same indices.
TEST(FrameStrip, FrameWidthTruncatesAndPairsSkipTheOddFrames) {
    struct Case {
        int stripWidth, count, frameWidth;
        int normal, hover, toggledNormal, toggledHover;
    } const cases[] = {
        {128, 4, 32, 0, 1, 2, 3},
        {100, 6, 16, 0, 1, 3, 4},
        {7, 1, 7, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        const FrameStrip s = FrameStrip::Of(gfx::Bitmap(c.stripWidth, 9), c.count);
        EXPECT_EQ(s.frameWidth, c.frameWidth);
        EXPECT_EQ(s.frameHeight, 9);
        EXPECT_EQ(s.NormalFrame(false), c.normal);
        EXPECT_EQ(s.HoverFrame(false), c.hover);
        EXPECT_EQ(s.NormalFrame(true), c.toggledNormal);
        EXPECT_EQ(s.HoverFrame(true), c.toggledHover);
    }
    EXPECT_THROW(FrameStrip::Of(gfx::Bitmap(8, 8), 0), std::invalid_argument);
}

TEST(FrameStrip, CopiesTheColumnsOfOneFrame) {
    gfx::Bitmap strip(10, 2); // 6 frames of 1 column; the last 4 columns are never shown
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 2; ++y)
            strip.Set(x, y, x * 16 + y);
    const FrameStrip s = FrameStrip::Of(strip, 6);
    const gfx::Bitmap frame = s.CopyFrame(strip, 4);
    ASSERT_EQ(frame.Width(), 1);
    // Column 4 was filled with 4 * 16 + y, hence 64 and 65.
    EXPECT_EQ(frame.At(0, 0), 64u);
    EXPECT_EQ(frame.At(0, 1), 65u);
    const gfx::Bitmap missing; // a strip file that does not exist
    EXPECT_TRUE(FrameStrip::Of(missing, 4).CopyFrame(missing, 1).Empty());
}
