/*
 * Pins the rounding and clamping of track lengths, bit rates and the playlist's scroll range.
 */
#include "playlist/AddTrack.h"

#include <gtest/gtest.h>

using namespace quib;

TEST(TrackMath, WholeSecondsRoundHalvesAwayFromZero) {
    // Seconds beyond the int range clamp to INT32_MAX instead of overflowing.
    const std::pair<float, int> cases[] = {
        {10.4f, 10}, {10.5f, 11},   {0.49f, 0},         {0.5f, 1},
        {0.0f, 0},   {225.0f, 225}, {1e12f, INT32_MAX},
    };
    for (const auto& [seconds, whole] : cases)
        EXPECT_EQ(WholeSeconds(seconds), whole) << seconds;
}

TEST(TrackMath, BitRateAddsAHalfThenRoundsHalvesToEven) {
    struct Case {
        std::uint64_t bytes;
        float seconds;
        std::int32_t kbps;
    };
    const Case cases[] = {
        {4000000, 250.0f, 128}, // exact 128.0: 128.5 goes to even
        {3968750, 250.0f, 128}, // exact 127.0: 127.5 goes to even
        {4006250, 250.0f, 129}, // exact 128.2
        {0, 10.0f, 0},          // 0.5 goes to even
        {1000, 0.0f, 0},        // no length: no division
        {1000, -1.0f, 0},
        {3221225472ull, 180.0f, 143166}, // a 3 GiB file keeps its full length
    };
    for (const auto& c : cases)
        EXPECT_EQ(AverageBitRate(c.bytes, c.seconds), c.kbps) << c.bytes << " / " << c.seconds;
}

TEST(TrackMath, ScrollBarChangesOnlyWhenRowsOverflowTheList) {
    // Ten rows of 30 fill 300 exactly, so there is nothing to scroll. A list 315 high shows 10
    // whole rows, which leaves 40 - 10 = 30 as the maximum. A row height of 0 gives no value
    // rather than a division by zero.
    EXPECT_EQ(ScrollBarMax(10, 30, 300), std::nullopt);
    EXPECT_EQ(ScrollBarMax(11, 30, 300), 1);
    EXPECT_EQ(ScrollBarMax(11, 30, 310), 1);
    EXPECT_EQ(ScrollBarMax(40, 30, 315), 30);
    EXPECT_EQ(ScrollBarMax(5, 0, 300), std::nullopt);
}
