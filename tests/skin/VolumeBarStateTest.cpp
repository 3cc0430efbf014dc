/*
 * Checks how a volume bar maps a pointer x to a fill in pixels and a volume from 0 to 1. Up to 100
 * pixels wide, it uses a whole number of percent per pixel, 100 / width; a wider bar gets factor 0
 * and maps in proportion to its width. Move before Press merely records x, while after it each
 * Move reports a change.
 */
#include "skin/logic/VolumeBarState.h"

#include <gtest/gtest.h>

using namespace quib;

namespace {

VolumeBarState::Change DragTo(VolumeBarState& bar, int x) {
    // Still hovering: this sets a press point other than x, so the result must come from the move
    // after Press.
    bar.Move(x / 2);
    bar.Press();
    const auto change = bar.Move(x);
    EXPECT_TRUE(change.has_value());
    // With no change reported, -1 matches no expected value, and the case fails without an
    // exception.
    return change.value_or(VolumeBarState::Change{-1, -1});
}

} // namespace

TEST(VolumeBarState, FactorFillAndVolumeByBarWidth) {
    struct Case {
        int width;
        float master;
        int factor, initialFill;
        int dragX;
        int fill;
        // At width 50 the factor is 2, so 0.40 starts at 40 / 2 = 20 pixels. At width 200 it
        // starts at 0.40 * 200 = 80, and x = 100 means 100 / 200.
        float volume;
    } const cases[] = {
        {100, 0.5f, 1, 50, 37, 37, 0.37f},
        {100, 0.5f, 1, 50, 160, 100, 1.0f},
        {80, 0.5f, 1, 50, 150, 100, 1.0f}, // past the right end, up to x = 100
        {50, 0.40f, 2, 20, 20, 20, 0.40f},
        {50, 1.0f, 2, 50, 70, 70, 1.0f},     // 1.4 of full volume is out of range: held at 1.0
        {200, 0.40f, 0, 80, 100, 100, 0.5f}, // wider than 100: proportional to its width
        {200, 0.40f, 0, 80, 300, 200, 1.0f},
        {100, 0.0f, 1, 0, -20, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << ", drag to " << c.dragX);
        VolumeBarState bar(c.width, c.master);
        EXPECT_EQ(bar.PercentPerPixel(), c.factor);
        EXPECT_EQ(bar.InitialFill(), c.initialFill);
        const auto change = DragTo(bar, c.dragX);
        EXPECT_EQ(change.fill, c.fill);
        EXPECT_FLOAT_EQ(change.volume, c.volume);
        EXPECT_FLOAT_EQ(bar.Release(), c.volume);
        EXPECT_EQ(bar.Position(), c.fill);
        EXPECT_FALSE(bar.Dragging());
    }
}

TEST(VolumeBarState, HoverOnlyRecordsTheXThatAClickThenApplies) {
    VolumeBarState bar(100, 0.8f);
    EXPECT_EQ(bar.Move(42), std::nullopt);
    EXPECT_EQ(bar.DragX(), 42);
    bar.Press();
    const auto click = bar.Click();
    EXPECT_EQ(click.fill, 42);
    EXPECT_FLOAT_EQ(click.volume, 0.42f);
    EXPECT_FLOAT_EQ(bar.Release(), 0.42f);
}
