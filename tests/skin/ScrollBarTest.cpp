/*
 * Tests the skinned scroll bar on a real window with a real list box, the fixture acting as the
 * host that names the list to scroll. A drag compares the row under the pointer with the shared
 * ScrollPos, scrolls the list by the difference and stores the new row there. Whoever moves the
 * list by other means has to update ScrollPos too, as the tests do. Painting is checked by giving
 * each part of the bar its own colour.
 */
#include "skin/controls/SkinScrollBar.h"

#include "ControlTestSupport.h"

#include <gtest/gtest.h>

using namespace quib;
using namespace quibtest;

namespace {

constexpr gfx::Pixel kUp = 0x0000F0, kDown = 0x00F000, kTrack = 0x303030, kBand = 0x606060,
                     kSlider = 0xF00000;

class ScrollBarTest : public testing::Test, public ScrollBarHost {
protected:
    void SetUp() override {
        window = ShownWindow(300, 450);
        list = new ui::ListBox(window.get());
        list->SetBounds(gfx::Rect::FromSize(0, 0, 100, 300));
        list->SetItemHeight(30);
        for (int i = 0; i < 46; ++i) // 10 rows visible: the list's maximum is 45
            list->AddItem("row " + std::to_string(i));
        bar = new SkinScrollBar(window.get(), *this, share);
        bar->SetBounds(gfx::Rect::FromSize(100, 0, 7, 400));
        bar->SetBtnUp(gfx::Bitmap(7, 7, kUp));
        bar->SetBtnDown(gfx::Bitmap(7, 7, kDown));
        bar->SetImage(gfx::Bitmap(7, 3, kTrack));
        bar->SetSlider(gfx::Bitmap(7, 20, kSlider));
        // The last top row of the list: 46 rows less the 10 visible ones.
        bar->SetMax(36);
        bar->SetShowSlider(true);
    }

    ui::ListBox* CurrentList() override { return list; }

    // The first row of the painted bar that shows the slider, or -1.
    int SliderRow() {
        // The surface holds the last painting, so it has to be renewed before it is searched.
        bar->Repaint();
        for (int y = 0; y < bar->Height(); ++y)
            if (bar->Surface().At(3, y) == kSlider)
                return y;
        return -1;
    }

    ScrollShare share;
    std::unique_ptr<ui::Window> window;
    ui::ListBox* list = nullptr;
    SkinScrollBar* bar = nullptr;
};

} // namespace

TEST_F(ScrollBarTest, PaintsButtonsTrackAndSliderAtItsPosition) {
    bar->SetPosition(18);
    EXPECT_EQ(SliderRow(), 7 + 183);
    // A reference to the bar's own surface, so the later checks see what has been repainted since.
    const gfx::Bitmap& s = bar->Surface();
    EXPECT_EQ(s.At(3, 0), kUp);
    EXPECT_EQ(s.At(3, 6), kUp);
    EXPECT_EQ(s.At(3, 7), kTrack);
    EXPECT_EQ(s.At(3, 392), kTrack);
    EXPECT_EQ(s.At(3, 393), kDown);
    EXPECT_EQ(s.At(3, 399), kDown);
    bar->SetMax(0);
    EXPECT_EQ(SliderRow(), 7);
    bar->SetShowSlider(false);
    EXPECT_EQ(SliderRow(), -1);
    // The track picture is stretched over H - D = 393 rows from y = 7; the bottom button
    // covers its last 7. Its two rows meet 196.5 rows down.
    gfx::Bitmap banded(7, 2, kTrack);
    for (int x = 0; x < 7; ++x)
        banded.Set(x, 1, kBand);
    bar->SetImage(banded);
    bar->Repaint();
    EXPECT_EQ(s.At(3, 7 + 196), kTrack);
    EXPECT_EQ(s.At(3, 7 + 197), kBand);
    EXPECT_EQ(s.At(3, 392), kBand);
    EXPECT_EQ(s.At(3, 393), kDown);
}

TEST_F(ScrollBarTest, DraggingScrollsTheListLineByLine) {
    list->SetTopIndex(15);
    // Must agree with the list's top row: the move to row 18 scrolls by 18 - 15 = 3 lines.
    share.ScrollPos = 15;
    Press(*bar, 3, 100);
    ASSERT_TRUE(bar->Dragging());
    DragMove(*bar, 3, 180);
    EXPECT_EQ(list->TopIndex(), 18);
    EXPECT_EQ(share.ScrollPos, 18);
    EXPECT_EQ(bar->Position(), 16);
    EXPECT_EQ(SliderRow(), 7 + 163); // round(366 / 36 * 16)
    DragMove(*bar, 3, 390);          // limited to 383: row 38
    // The list cannot go past 46 - 10 = 36, while ScrollPos keeps the row 38 that was asked for.
    EXPECT_EQ(list->TopIndex(), 36) << "the list itself stops at its last page";
    EXPECT_EQ(share.ScrollPos, 38);
    DragMove(*bar, 3, 0); // limited to 7: row 1, position -1
    EXPECT_EQ(share.ScrollPos, 1);
    EXPECT_EQ(bar->Position(), -1);
    Release(*bar, 3, 0);
    EXPECT_FALSE(bar->Dragging());
}

TEST_F(ScrollBarTest, KeyboardScrollingIsPickedUpFromScrollPos) {
    // The list moved by itself; the row painter has copied its position into ScrollPos.
    list->SetTopIndex(10);
    // Had this stayed 0, the drag to row 12 would scroll 12 lines from 10 instead of 2.
    share.ScrollPos = 10;
    Press(*bar, 3, 100);
    DragMove(*bar, 3, 120); // row 12
    EXPECT_EQ(list->TopIndex(), 12);
}

TEST_F(ScrollBarTest, PressesOutsideTheTrackOrWithoutSliderDoNotDrag) {
    // Row 3 lies on the upper button, above the track.
    Press(*bar, 3, 3);
    EXPECT_FALSE(bar->Dragging());
    Release(*bar, 3, 3);
    // Without a slider, even a press inside the track starts no drag.
    bar->SetShowSlider(false);
    Press(*bar, 3, 100);
    EXPECT_FALSE(bar->Dragging());
    Release(*bar, 3, 100);
}

TEST_F(ScrollBarTest, AMoveArrivingWhileAnotherIsHandledIsDropped) {
    Press(*bar, 3, 100);
    // Set by hand to stand for a move still being handled. The dropped move leaves list and
    // ScrollPos alone but does not end the drag, so the same move works once the flag is cleared.
    share.ScrollBusy = true;
    DragMove(*bar, 3, 180);
    EXPECT_EQ(list->TopIndex(), 0);
    EXPECT_EQ(share.ScrollPos, 0);
    share.ScrollBusy = false;
    DragMove(*bar, 3, 180);
    EXPECT_EQ(list->TopIndex(), 18);
    Release(*bar, 3, 180);
}
