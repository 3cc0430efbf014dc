/*
 * Checks that a window placed near an edge of the work area is moved flush with that edge. A table
 * pairs each proposed rectangle with the corner it should end at, and one loop runs them all
 * against the same work area. Since that area starts at row 30, a mix-up between its top and row 0
 * would show.
 */
#include "playlist/WindowSnap.h"

#include <gtest/gtest.h>

using quib::SnapToWorkArea;

namespace {

// A work area of 1000 x 700 whose top 30 rows are taken by a panel.
constexpr gfx::Rect kWork{0, 30, 1000, 730};

struct SnapCase {
    const char* what;
    gfx::Rect proposed;
    gfx::Point expected; // the top-left corner after snapping; the size never changes
};

TEST(WindowSnapTest, PullsNearEdgesOntoTheWorkArea) {
    // The reach is 10 pixels inclusive: a gap of 10 snaps, 11 does not. For the 996-wide window at
    // 6, the left edge alone would give 0, but the right edge at 1002 is pulled to 1000, so the
    // left ends at 4.
    for (const SnapCase& c :
         {SnapCase{"7 px from the left edge", gfx::Rect::FromSize(7, 300, 291, 135), {0, 300}},
          SnapCase{"10 px from the left edge", gfx::Rect::FromSize(10, 300, 291, 135), {0, 300}},
          SnapCase{
              "11 px from the left edge stays", gfx::Rect::FromSize(11, 300, 291, 135), {11, 300}},
          SnapCase{"left of the work area", gfx::Rect::FromSize(-8, 300, 291, 135), {0, 300}},
          SnapCase{"near the right edge",
                   gfx::Rect::FromSize(1000 - 291 - 9, 300, 291, 135),
                   {709, 300}},
          SnapCase{"near the panel", gfx::Rect::FromSize(400, 38, 291, 135), {400, 30}},
          SnapCase{
              "near the bottom", gfx::Rect::FromSize(400, 730 - 135 + 10, 291, 135), {400, 595}},
          SnapCase{"into a corner", gfx::Rect::FromSize(995, 725, 0, 0), {1000, 730}},
          // Near both side edges the right test, made second, wins.
          SnapCase{"as wide as the work area", gfx::Rect::FromSize(6, 300, 996, 135), {4, 300}},
          SnapCase{"as high as the work area", gfx::Rect::FromSize(300, 36, 291, 702), {300, 28}},
          SnapCase{"far from every edge", gfx::Rect::FromSize(300, 300, 291, 135), {300, 300}}}) {
        const gfx::Rect snapped = SnapToWorkArea(c.proposed, kWork);
        EXPECT_EQ(snapped.left, c.expected.x) << c.what;
        EXPECT_EQ(snapped.top, c.expected.y) << c.what;
        EXPECT_EQ(snapped.Width(), c.proposed.Width()) << c.what;
        EXPECT_EQ(snapped.Height(), c.proposed.Height()) << c.what;
    }
}

} // namespace
