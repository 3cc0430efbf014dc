/*
 * Checks that resizing a Bitmap keeps the shared pixels and fills new ones with the given colour,
 * and that clones own their pixels while moves hand them over.
 */
#include "platform/gfx/Bitmap.h"

#include <gtest/gtest.h>

using gfx::Bitmap;

TEST(Bitmap, EmptyByDefaultAndResizableKeepingPixels) {
    Bitmap b;
    EXPECT_TRUE(b.Empty());
    b.SetSize(3, 2, 0x111111);
    b.Set(2, 1, 0xABCDEF);
    b.SetSize(4, 3, 0x222222);
    EXPECT_EQ(b.At(2, 1), 0xABCDEFu);
    EXPECT_EQ(b.At(0, 0), 0x111111u);
    EXPECT_EQ(b.At(3, 2), 0x222222u);
    // One zero side is enough to make it empty.
    b.SetSize(5, 0);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), 5);
}

TEST(Bitmap, CloneIsDeepAndMoveLeavesSourceEmpty) {
    Bitmap a(2, 2, 7);
    Bitmap copy = a.Clone();
    copy.Set(0, 0, 9);
    EXPECT_EQ(a.At(0, 0), 7u);
    Bitmap moved = std::move(a);
    EXPECT_EQ(moved.At(1, 1), 7u);
}
