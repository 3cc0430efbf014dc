/*
 * Edits copies of a 10 by 6 bitmap pixel by pixel and compares gfx::ChangedArea with the smallest
 * rectangle that holds the edits, then tries pairs of bitmaps whose sizes differ or are both
 * empty.
 */
#include "platform/gfx/ChangedArea.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(GfxChangedArea, IsTheBoxAroundEveryChangedPixel) {
    struct Change {
        int x, y;
    };
    struct Case {
        const char* name;
        std::vector<Change> changes;
        gfx::Rect area;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{3, 2}}, gfx::Rect::FromSize(3, 2, 1, 1)},
        {"the corners", {{0, 0}, {9, 5}}, gfx::Rect::FromSize(0, 0, 10, 6)},
        {"two apart in a row", {{2, 4}, {7, 4}}, gfx::Rect::FromSize(2, 4, 6, 1)},
        {"a column", {{5, 1}, {5, 3}}, gfx::Rect::FromSize(5, 1, 1, 3)},
        {"the last pixel", {{9, 5}}, gfx::Rect::FromSize(9, 5, 1, 1)},
    };
    // At 10 by 6 the last pixel is (9, 5), so the corner cases catch an area that stops one short.
    const gfx::Bitmap before(10, 6, 0x123456);
    for (const Case& c : cases) {
        gfx::Bitmap after = before.Clone();
        for (const Change& change : c.changes)
            after.Set(change.x, change.y, 0x654321);
        EXPECT_EQ(gfx::ChangedArea(before, after), c.area) << c.name;
    }
}

TEST(GfxChangedArea, ASizeChangeIsAllOfTheNewPicture) {
    EXPECT_EQ(gfx::ChangedArea(gfx::Bitmap(4, 4), gfx::Bitmap(5, 3)),
              gfx::Rect::FromSize(0, 0, 5, 3));
    // Two empty bitmaps agree in size and have no pixels, so no area is left.
    EXPECT_TRUE(gfx::ChangedArea(gfx::Bitmap(), gfx::Bitmap()).Empty());
}

} // namespace
