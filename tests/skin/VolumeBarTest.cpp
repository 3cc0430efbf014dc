/*
 * Drives the real volume bar control with simulated pointer events on a shown window. A volume
 * travels from the pointer through the control to the fake audio, where its value is read back,
 * while the fill is measured by counting painted pixels. Both ends are checked because a bar
 * narrower than 100 pixels cannot show the whole range it can set.
 */
#include "skin/controls/SkinVolumeBar.h"

#include "ControlTestSupport.h"
#include "FakeBarAudio.h"

#include <gtest/gtest.h>

using namespace quib;
using namespace quibtest;

namespace {

constexpr gfx::Pixel kBack = 0x202020;
constexpr gfx::Pixel kSel = 0x00C000;

class VolumeBarTest : public testing::Test {
protected:
    void SetUp() override { window = ShownWindow(); }

    // The width of the two pictures decides the width of the bar. Both are written anew on each
    // call, under the same names.
    SkinVolumeBar& Bar(int width) {
        const std::string skin = dir.Write("skin.bmp", gfx::Bitmap(width, 5, kBack));
        const std::string sel = dir.Write("sel.bmp", gfx::Bitmap(width, 5, kSel));
        auto* bar = new SkinVolumeBar(window.get(), skin, sel, audio);
        bar->SetPosition(7, 96);
        return *bar;
    }

    // Repaints first so that the surface shows the current state, then counts from the left along
    // the middle of the 5 rows. The count ends at the first pixel of another colour, so a gap in
    // the fill would shorten it.
    static int FilledColumns(SkinVolumeBar& bar) {
        bar.Repaint();
        int n = 0;
        while (n < bar.Width() && bar.Surface().At(n, 2) == kSel)
            ++n;
        return n;
    }

    // Members are destroyed in reverse order: the window goes first, while the audio object and
    // the picture folder still exist.
    TempDir dir;
    FakeBarAudio audio;
    std::unique_ptr<ui::Window> window;
};

} // namespace

TEST_F(VolumeBarTest, ShowsTheMasterVolumeAtCreation) {
    struct Case {
        int width;
        float master;
        int fill;
    } const cases[] = {{100, 0.5f, 50}, {50, 0.40f, 20}, {80, 0.5f, 50}, {200, 0.40f, 80}};
    for (const Case& c : cases) {
        // Set before the bar is built, because its first fill comes from the volume at creation.
        audio.master = c.master;
        SkinVolumeBar& bar = Bar(c.width);
        EXPECT_EQ(FilledColumns(bar), c.fill) << "width " << c.width;
        EXPECT_EQ(bar.ControlCursor(), ui::Cursor::Hand);
    }
}

TEST_F(VolumeBarTest, DraggingSetsTheVolumeAndStopsAtOneHundredPixels) {
    SkinVolumeBar& bar = Bar(100);
    MoveTo(bar, 60, 2);
    Press(bar, 60, 2);
    DragMove(bar, 37, 2);
    EXPECT_EQ(FilledColumns(bar), 37);
    EXPECT_FLOAT_EQ(audio.master, 0.37f);
    // The pointer is far outside, yet the x that counts stops at 100, which is also full volume at
    // 1 percent per pixel.
    DragMove(bar, 250, 2);
    EXPECT_EQ(FilledColumns(bar), 100);
    EXPECT_FLOAT_EQ(audio.master, 1.0f);
    Release(bar, 250, 2);
    EXPECT_FALSE(bar.Dragging());
    EXPECT_EQ(bar.Position(), 100);
    EXPECT_FLOAT_EQ(audio.volumes.back(), 1.0f);
}

TEST_F(VolumeBarTest, ANarrowBarReachesFullVolumePastItsEnd) {
    SkinVolumeBar& bar = Bar(80);
    EXPECT_EQ(bar.FPercentPerPixel(), 1);
    Press(bar, 40, 2);
    DragMove(bar, 95, 2);
    EXPECT_FLOAT_EQ(audio.master, 0.95f);
    // x = 95 set 0.95, but only 80 columns exist to be painted.
    EXPECT_EQ(FilledColumns(bar), 80) << "cut at the bar's edge";
    Release(bar, 95, 2);
}

TEST_F(VolumeBarTest, AClickSetsTheVolumeWhereItHappened) {
    SkinVolumeBar& bar = Bar(50); // 2 percent per pixel
    MoveTo(bar, 20, 2);
    EXPECT_TRUE(audio.volumes.empty()) << "hovering changes nothing";
    Click(bar, 20, 2);
    // 20 pixels * 2 percent; the fill stays at the 20 pixels clicked.
    EXPECT_FLOAT_EQ(audio.master, 0.40f);
    EXPECT_EQ(FilledColumns(bar), 20);
}

TEST_F(VolumeBarTest, AWideBarSpreadsTheWholeRangeOverItsWidth) {
    SkinVolumeBar& bar = Bar(200);
    Press(bar, 10, 2);
    DragMove(bar, 150, 2);
    // 150 / 200 of the width.
    EXPECT_FLOAT_EQ(audio.master, 0.75f);
    EXPECT_EQ(FilledColumns(bar), 150);
    Release(bar, 150, 2);
}
