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
