/*
 * Checks how a seek bar turns byte positions into pixels and back, with no window involved. The
 * scale is the range divided by the width in whole numbers, a fill is the position divided by that
 * scale, and a seek multiplies the pointer's x by it. Press starts a drag, Move shifts its x, and
 * Release ends it and returns the byte to seek to; until then, positions from playback are
 * refused.
 */
#include "skin/logic/SeekBarState.h"

#include <gtest/gtest.h>

using namespace quib;

namespace {

SeekBarState TrackBar(int width, int max) {
    SeekBarState bar;
    bar.SetMax(max);
    bar.UpdateScale(width);
    return bar;
}

} // namespace

TEST(SeekBarState, ScaleFillAndSeekOfOneTrack) {
    SeekBarState bar = TrackBar(200, 10'000'000);
    EXPECT_EQ(bar.BytesPerPixel(), 50'000);
    EXPECT_EQ(bar.SetPosition(5'000'000), 100);
    bar.Press(150);
    EXPECT_EQ(bar.Release(), 7'500'000); // a click without a drag seeks to the press point
    EXPECT_EQ(bar.Position(), 7'500'000);
    EXPECT_FALSE(bar.Dragging());
}

TEST(SeekBarState, PositionIsClampedAndTheTruncatedScaleMayOverfill) {
    SeekBarState bar = TrackBar(200, 1999); // 9 bytes per pixel
    // 1999 / 200 is cut to 9, and the position 5000 is clamped to 1999; 1999 / 9 then gives 222,
    // which is 22 pixels more than the bar has.
    EXPECT_EQ(bar.SetPosition(5000), 222);
    EXPECT_EQ(bar.Position(), 1999);
    EXPECT_EQ(bar.SetPosition(-5), 0);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.SetPosition(0), std::nullopt) << "an unchanged position draws nothing";
}

TEST(SeekBarState, IgnoresPositionUpdatesWhileDragging) {
    SeekBarState bar = TrackBar(200, 10'000'000);
    bar.Press(10);
    EXPECT_EQ(bar.SetPosition(9'000'000), std::nullopt);
    EXPECT_EQ(bar.Move(60, true, 200), 60);
    // 60 pixels * 50,000 bytes: the position refused during the drag leaves no trace in the
    // result.
    EXPECT_EQ(bar.Release(), 3'000'000);
}

TEST(SeekBarState, DragIsKeptOnTheBarAndNeedsAStream) {
    SeekBarState bar = TrackBar(200, 10'000'000);
    EXPECT_EQ(bar.Move(50, true, 200), std::nullopt) << "no button down";
    bar.Press(100);
    EXPECT_EQ(bar.Move(50, false, 200), std::nullopt) << "no current stream";
    EXPECT_EQ(bar.Move(-30, true, 200), 0);
    EXPECT_EQ(bar.Release(), 0);
    bar.Press(100);
    // The x of 260 is held at the width, so the release lands exactly on the range: 200 * 50,000.
    EXPECT_EQ(bar.Move(260, true, 200), 200);
    EXPECT_EQ(bar.Release(), 10'000'000);
}

TEST(SeekBarState, ATrackShorterThanTheBarCountsOneBytePerPixel) {
    SeekBarState bar = TrackBar(200, 150);
    EXPECT_EQ(bar.BytesPerPixel(), 0);
    bar.Press(120);
    EXPECT_EQ(bar.Release(), 0) << "scale 0 seeks to the start";
    EXPECT_EQ(bar.SetPosition(100), 100);
    // The position update replaced the scale of 0 by 1, which is why byte 100 filled 100 pixels
    // above.
    EXPECT_EQ(bar.BytesPerPixel(), 1);
    SeekBarState empty;
    empty.UpdateScale(0); // a bar without pictures has no width
    EXPECT_EQ(empty.BytesPerPixel(), 0);
}

TEST(SeekBarState, ABarWithoutARangeTakesNoDrag) {
    SeekBarState bar = TrackBar(200, 0); // a live stream: no length
    bar.Press(120);
    EXPECT_FALSE(bar.Dragging());
    EXPECT_EQ(bar.Move(150, true, 200), std::nullopt) << "the fill does not follow the pointer";
    EXPECT_EQ(bar.SetPosition(44100 * 4), 0) << "a position beyond the range shows as empty";
}
