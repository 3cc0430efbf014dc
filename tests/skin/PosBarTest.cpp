/*
 * Drives a real seek bar with mouse input and a fake audio library, and reads the fill back by
 * counting coloured columns. Positions are in bytes, and a bytes-per-pixel scale turns them into
 * columns. A timer derives that scale from the range some time after SetMax, so most tests go
 * through SetTrack, which waits until the scale has caught up. Seeks are read from the fake's log.
 */
#include "skin/controls/SkinSeekBar.h"

#include "ControlTestSupport.h"
#include "FakeBarAudio.h"
#include "tests/platform/ui/PaintCount.h"

#include <gtest/gtest.h>

using namespace quib;
using namespace quibtest;

namespace {

constexpr gfx::Pixel kBack = 0x202020;
constexpr gfx::Pixel kSel = 0x00C000;

class PosBarTest : public testing::Test {
protected:
    void SetUp() override {
        window = ShownWindow();
        skin = dir.Write("skin.bmp", gfx::Bitmap(200, 6, kBack));
        sel = dir.Write("sel.bmp", gfx::Bitmap(200, 6, kSel));
        bar = new SkinSeekBar(window.get(), skin, sel, audio);
        bar->SetPosition(9, 74);
    }

    // The bar's range and the scale its timer derives from it.
    void SetTrack(int max) {
        bar->SetMax(max);
        // The scale is a whole-number division by the bar's 200 columns, so a range below 200
        // gives 0.
        ASSERT_TRUE(PumpUntil([&] { return bar->BytesPerPixel() == max / 200; }));
    }

    // Columns of the painted bar that show the selected picture.
    int FilledColumns() {
        int n = 0;
        while (n < bar->Width() && bar->Surface().At(n, 3) == kSel)
            ++n;
        // The rest has to show the plain picture, so a fill with gaps or stray columns fails here
        // instead of being miscounted.
        for (int x = n; x < bar->Width(); ++x)
            EXPECT_EQ(bar->Surface().At(x, 3), kBack) << "column " << x;
        return n;
    }

    TempDir dir;
    std::string skin, sel;
    // Members are destroyed in reverse order, so the fake outlives the window that holds the bar.
    FakeBarAudio audio;
    std::unique_ptr<ui::Window> window;
    SkinSeekBar* bar = nullptr;
};

} // namespace

TEST_F(PosBarTest, LooksFullUntilTheFirstPosition) {
    EXPECT_EQ(bar->Width(), 200);
    EXPECT_EQ(bar->Height(), 6);
    EXPECT_EQ(bar->Position(), 1);
    EXPECT_EQ(bar->Max(), 100);
    EXPECT_EQ(bar->ControlCursor(), ui::Cursor::Hand);
    bar->Repaint();
    EXPECT_EQ(FilledColumns(), 200);
}

TEST_F(PosBarTest, PositionFillsByTheScaleAndIsClamped) {
    SetTrack(10'000'000);
    EXPECT_EQ(bar->BytesPerPixel(), 50'000);
    bar->SetPosition(5'000'000);
    // 5,000,000 / 50,000 = 100 columns.
    EXPECT_EQ(FilledColumns(), 100);
    bar->SetPosition(20'000'000);
    EXPECT_EQ(bar->Position(), 10'000'000);
    EXPECT_EQ(FilledColumns(), 200);
}

TEST_F(PosBarTest, ARangeFarBeyondTheLaggingScaleFillsNoMoreThanTheBar) {
    SetTrack(150); // 0 bytes per pixel, counted as 1
    bar->SetMax(2'000'000'000);
    // With the scale still counted as 1 this position would ask for 1.9 billion columns, so the
    // width has to be capped at the bar's 200.
    bar->SetPosition(1'900'000'000); // before the timer has caught up
    EXPECT_EQ(bar->Seek().Width(), 200);
    EXPECT_EQ(FilledColumns(), 200);
}

TEST_F(PosBarTest, ADragMovesTheFillIgnoresTheStatusTimerAndSeeksOnRelease) {
    SetTrack(10'000'000);
    bar->SetPosition(5'000'000);
    Press(*bar, 100, 3);
    EXPECT_TRUE(bar->Dragging());
    DragMove(*bar, 40, 3);
    EXPECT_EQ(FilledColumns(), 40);
    // Stands for the regular position update that arrives in the middle of a drag; it must not
    // pull the fill away from the mouse.
    bar->SetPosition(9'000'000);
    EXPECT_EQ(FilledColumns(), 40) << "position updates wait for the release";
    DragMove(*bar, -25, 3); // beyond the left end: the bar keeps the mouse
    EXPECT_EQ(FilledColumns(), 0);
    Release(*bar, -25, 3);
    EXPECT_FALSE(bar->Dragging());
    // The release left of the bar counts as column 0, and the whole drag leads to one seek.
    EXPECT_EQ(audio.seeks, (std::vector<std::uint64_t>{0}));
}

TEST_F(PosBarTest, AClickSeeksToThePressPoint) {
    SetTrack(10'000'000);
    int clicks = 0;
    bar->OnClick = [&](ui::Control&) { ++clicks; };
    Click(*bar, 150, 3);
    EXPECT_EQ(clicks, 1);
    // 150 columns * 50,000 bytes = 7,500,000.
    EXPECT_EQ(audio.seeks, (std::vector<std::uint64_t>{7'500'000}));
    EXPECT_EQ(bar->Position(), 7'500'000);
}

TEST_F(PosBarTest, WithoutAStreamADragShowsNothing) {
    SetTrack(10'000'000);
    bar->SetPosition(5'000'000);
    // Channel 0 means no stream, and the fill has to stay at the 100 columns set before.
    audio.channel = 0;
    Press(*bar, 100, 3);
    DragMove(*bar, 20, 3);
    EXPECT_EQ(FilledColumns(), 100);
    Release(*bar, 20, 3);
}

TEST_F(PosBarTest, ABarWithAMissingPictureStaysHiddenAndIgnoresEverything) {
    auto* lost = new SkinSeekBar(window.get(), skin, dir.File("missing.bmp"), audio);
    EXPECT_FALSE(lost->Visible());
    lost->SetMax(5000);
    lost->SetPosition(300);
    // Still the starting values, because the calls above are ignored.
    EXPECT_EQ(lost->Max(), 100);
    EXPECT_EQ(lost->Position(), 1);
    // The handlers are called directly, since the bar is hidden.
    lost->MouseDown({ui::MouseButton::Left, {3, 3}, {}});
    lost->MouseUp({ui::MouseButton::Left, {3, 3}, {}});
    EXPECT_TRUE(audio.seeks.empty());
}

TEST_F(PosBarTest, TheScaleTimerRunsOnlyUntilTheScaleFollowsTheRange) {
    ASSERT_NE(bar->ScaleTimer(), nullptr);
    const ui::Timer& timer = *bar->ScaleTimer();
    EXPECT_EQ(timer.Interval(), 33);
    SetTrack(10'000'000);
    EXPECT_FALSE(timer.Enabled()) << "the scale is current: nothing to do";
    bar->SetPosition(5'000'000);
    EXPECT_FALSE(timer.Enabled()) << "a position leaves the scale as it is";

    bar->SetMax(20'000'000);
    EXPECT_TRUE(timer.Enabled());
    // Still the scale of the old range, 10,000,000 / 200.
    EXPECT_EQ(bar->BytesPerPixel(), 50'000) << "the scale follows within 33 ms, not at once";
    ASSERT_TRUE(PumpUntil([&] { return bar->BytesPerPixel() == 100'000; }));
    EXPECT_FALSE(timer.Enabled());

    // A track shorter in bytes than the bar: a position counts the scale 0 as 1, the timer
    // puts the 0 back, and a release then seeks to the start.
    SetTrack(150);
    bar->SetPosition(100);
    EXPECT_EQ(bar->BytesPerPixel(), 1);
    EXPECT_TRUE(timer.Enabled());
    ASSERT_TRUE(PumpUntil([&] { return bar->BytesPerPixel() == 0; }));
    EXPECT_FALSE(timer.Enabled());
    Click(*bar, 120, 3);
    // With the scale back at 0, column 120 gives 120 * 0 = 0.
    EXPECT_EQ(audio.seeks, (std::vector<std::uint64_t>{0}));
}

TEST_F(PosBarTest, APositionThatKeepsTheFillPaintsNothing) {
    SetTrack(10'000'000);
    bar->SetPosition(5'000'000);
    ASSERT_EQ(FilledColumns(), 100);
    const uitest::PaintCount paints(*bar);
    // 5,040,000 / 50,000 is 100.8, which is cut to the 100 columns already shown; 5,060,000 gives
    // 101.2 and so one column more.
    bar->SetPosition(5'040'000); // under a pixel further
    // The condition never holds, so this handles events for the full 50 ms, longer than the
    // timer's 33 ms interval, and a delayed paint would be counted too.
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(paints.Count(), 0);
    bar->SetPosition(5'060'000);
    EXPECT_EQ(paints.Count(), 1) << "a pixel more is painted at once";
    EXPECT_EQ(FilledColumns(), 101);
}
