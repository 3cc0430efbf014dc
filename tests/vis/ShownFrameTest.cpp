/*
 * Feeds ShownFrame a series of bitmaps and checks that Changed and ChangedArea compare each one
 * with the bitmap passed before it. Each call also makes its bitmap the new reference, so the
 * expectations depend on their order and none can be moved or dropped alone.
 */
#include "vis/ShownFrame.h"

#include <gtest/gtest.h>

TEST(ShownFrame, OnlyAFrameThatDiffersFromTheOneShownAsksForARepaint) {
    quib::ShownFrame shown;
    gfx::Bitmap box(107, 37, 0x101010);
    EXPECT_TRUE(shown.Changed(box)) << "the first frame";
    EXPECT_FALSE(shown.Changed(box)) << "the same picture again (silence, pause)";
    box.Set(106, 36, 0xFFFFFF);
    EXPECT_TRUE(shown.Changed(box)) << "one pixel differs";
    EXPECT_FALSE(shown.Changed(box));
    box.Set(106, 36, 0x101010);
    EXPECT_TRUE(shown.Changed(box)) << "back to the older picture";
    gfx::Bitmap wider(108, 37, 0x101010);
    EXPECT_TRUE(shown.Changed(wider)) << "another size";
    EXPECT_FALSE(shown.Changed(wider));
    EXPECT_TRUE(shown.Changed(gfx::Bitmap())) << "an empty box after a picture";
    EXPECT_FALSE(shown.Changed(gfx::Bitmap()));
}

TEST(ShownFrame, TheAreaToRepaintIsWhereTheFrameDiffers) {
    quib::ShownFrame shown;
    gfx::Bitmap box(107, 37, 0x101010);
    EXPECT_EQ(shown.ChangedArea(box), gfx::Rect::FromSize(0, 0, 107, 37)) << "the first frame";
    box.Set(10, 30, 0xFFFFFF);
    box.Set(40, 20, 0xFFFFFF);
    // Right and bottom are exclusive: pixels (10,30) and (40,20) span columns 10 to 40 and rows 20
    // to 30, giving 10, 20, 41, 31.
    EXPECT_EQ(shown.ChangedArea(box), (gfx::Rect{10, 20, 41, 31})) << "the bars that moved";
    EXPECT_TRUE(shown.ChangedArea(box).Empty());
    const gfx::Bitmap smaller(50, 10, 0x101010);
    EXPECT_EQ(shown.ChangedArea(smaller), gfx::Rect::FromSize(0, 0, 107, 37))
        << "a smaller box: what the larger one covered too";
}
