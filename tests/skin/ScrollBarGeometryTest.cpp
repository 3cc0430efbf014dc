/*
 * Checks the scroll bar arithmetic without a window: from a position to the slider's row, and from
 * a pointer row to the list row and the lines to scroll. The sample bar leaves the slider 400 - 7
 * - 7 - 20 = 366 rows of travel, about 10.17 for each of 36 positions.
 */
#include "skin/logic/ScrollBarGeometry.h"

#include <gtest/gtest.h>

using namespace quib;

namespace {

const ScrollBarGeometry kBar{400, 7, 7, 20}; // H, U, D, S

} // namespace

TEST(ScrollBarGeometry, SliderTopRoundsHalvesToEven) {
    EXPECT_EQ(kBar.SliderTop(36, 0), 7);
    EXPECT_EQ(kBar.SliderTop(36, 36), 7 + 366);
    EXPECT_EQ(kBar.SliderTop(36, 18), 7 + 183);
    // Travel 29 over a range of 2 puts position 1 at exactly 14.5.
    const ScrollBarGeometry even{29, 0, 0, 0};
    EXPECT_EQ(even.SliderTop(2, 1), 14); // 14.5
    const ScrollBarGeometry odd{31, 0, 0, 0};
    EXPECT_EQ(odd.SliderTop(2, 1), 16); // 15.5
    EXPECT_EQ(kBar.SliderTop(0, 5), 7) << "no range: at the top of the track";
}

TEST(ScrollBarGeometry, DragFindsTheRowAndTheLinesToScroll) {
    struct Case {
        int y, scrollPos, listMax;
        int row, lines, position;
    } const cases[] = {
        {180, 15, 40, 18, 3, 16},                            // round(166 / 10.17) = 16
        {180, 20, 40, 18, -2, 16}, {180, 18, 40, 18, 0, 16}, // already there
        {180, 15, 17, 18, 0, 16}, // beyond the list: nothing scrolls, the row is still kept
        {390, 0, 40, 38, 38, 36}, // limited to 383 = 400 - 7 - 20 + 10
        {0, 3, 40, 1, -2, -1},    // limited to 7: round(-0.69) = -1
        {185, 0, 40, 18, 18, 17}, // round(18.5) = 18, round(16.82) = 17
    };
    // The lines are the row less scrollPos, 18 - 15 = 3 in the first case, but 0 when the row lies
    // beyond listMax.
    for (const Case& c : cases) {
        ScrollBarGeometry::DragStep step{};
        ASSERT_TRUE(kBar.Drag(c.y, 36, c.listMax, c.scrollPos, step));
        EXPECT_EQ(step.row, c.row) << "y " << c.y;
        EXPECT_EQ(step.linesToMove, c.lines) << "y " << c.y;
        EXPECT_EQ(step.position, c.position) << "y " << c.y;
    }
}

TEST(ScrollBarGeometry, PressesOnTheButtonsAreOutsideTheTrack) {
    EXPECT_FALSE(kBar.InTrack(6));
    EXPECT_TRUE(kBar.InTrack(7));
    // Both ends belong to the track, the lower one at 400 - 7 = 393.
    EXPECT_TRUE(kBar.InTrack(393));
    EXPECT_FALSE(kBar.InTrack(394));
}

TEST(ScrollBarGeometry, AnEmptyRangeOrTrackMakesADragChangeNothing) {
    ScrollBarGeometry::DragStep step{};
    EXPECT_FALSE(kBar.Drag(100, 0, 40, 0, step));
    EXPECT_FALSE(kBar.Drag(100, -3, 40, 0, step));
    // The buttons and the slider use up the whole height, leaving no travel.
    const ScrollBarGeometry full{34, 7, 7, 20};
    EXPECT_FALSE(full.Drag(10, 36, 40, 0, step));
    // Leaves 34 rows for 36 positions, less than one row per position, which is refused as well.
    const ScrollBarGeometry fortyHigh{40, 2, 2, 2};
    EXPECT_FALSE(fortyHigh.Drag(10, 36, 40, 0, step));
}
