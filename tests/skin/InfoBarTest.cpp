/*
 * Drives a real info bar in a shown window and reads the result back from its surface, from the
 * paint events and from the screen. The bar draws its line twice, and the tests place the copies
 * with SetPosition2 first and SetPosition last, because SetPosition also steps the second copy by
 * one pixel. Letters count as 7 pixels each, and a wrapped copy ends 40 pixels before the other
 * one begins.
 */
#include "skin/controls/SkinInfoBar.h"

#include "ControlTestSupport.h"
#include "tests/platform/ui/PaintCount.h"

#include <QScreen>

#include <gtest/gtest.h>

using namespace quib;
using namespace quibtest;

namespace {

class InfoBarTest : public testing::Test {
protected:
    void SetUp() override {
        window = ShownWindow();
        bar = new SkinInfoBar(window.get());
        bar->SetPosition(9, 23);
        bar->SetBackground(gfx::Bitmap(270, 12, 0x000080));
        bar->SetSize(270, 12);
    }

    // The columns in which the text put white pixels: [first, last], or {-1, -1}.
    std::pair<int, int> InkSpan() {
        std::pair<int, int> span{-1, -1};
        for (int x = 0; x < bar->Width(); ++x)
            for (int y = 0; y < bar->Height(); ++y)
                if ((bar->Surface().At(x, y) & 0xFFFFFF) == 0xFFFFFF) {
                    // Columns are scanned from left to right, so the first hit is the left edge
                    // and the latest hit the right edge.
                    if (span.first < 0)
                        span.first = x;
                    span.second = x;
                }
        return span;
    }

    bool InkIn(int left, int right) {
        for (int x = left; x <= right; ++x)
            for (int y = 0; y < bar->Height(); ++y)
                if ((bar->Surface().At(x, y) & 0xFFFFFF) == 0xFFFFFF)
                    return true;
        return false;
    }

    std::unique_ptr<ui::Window> window;
    SkinInfoBar* bar = nullptr;
};

} // namespace

TEST_F(InfoBarTest, StartsWithTheDefaultLineOnceAtTheLeft) {
    EXPECT_EQ(bar->Text(), "Quib - Media Player");
    // Puts the second copy on top of the first, so that the ink span measures a single line of 133
    // pixels.
    bar->SetPosition2(0);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(bar->Position2(), 0);
    EXPECT_EQ(bar->TextWidth(), 7 * 19);
    const auto [first, last] = InkSpan();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 7);
    EXPECT_LT(last, 7 * 19 + 7) << "both copies lie on top of each other";
    EXPECT_EQ(bar->Surface().At(200, 2), 0x000080u);
}

TEST_F(InfoBarTest, TextAloneChangesNothingUntilTheNextStep) {
    bar->SetPosition2(0);
    // A clone, because the comparison needs the pixels from before the change.
    const gfx::Bitmap before = bar->Surface().Clone();
    bar->SetText("A much longer line that runs further to the right");
    EXPECT_EQ(bar->Surface(), before);
    bar->SetPosition(0);
    EXPECT_NE(bar->Surface(), before);
    EXPECT_EQ(bar->Position2(), 1);
}

TEST_F(InfoBarTest, TheCopyThatRanOffTheRightIsPutInFrontOfTheOther) {
    bar->SetText(std::string(30, 'x'));
    bar->SetPosition2(20);
    bar->SetPosition(271); // the second copy steps to 21
    // 30 letters are 210 pixels wide, so the first copy lands at 21 - 210 - 40 = -229.
    EXPECT_EQ(bar->Position(), 21 - 210 - 40);
    EXPECT_EQ(bar->Position2(), 21);
}

TEST_F(InfoBarTest, DraggingMovesTheTextWithTheMouseWithoutAJump) {
    bar->SetText("0123456789");
    // SetPosition steps this to -109, and 70 pixels of text from there end left of the bar, so
    // only the first copy is visible when the drag starts.
    bar->SetPosition2(-110);
    bar->SetPosition(50);
    Press(*bar, 40, 5); // 10 pixels left of the first copy
    DragMove(*bar, 45, 5);
    // The press at 40 was 10 pixels left of the text at 50, and the move to 45 keeps that
    // distance.
    EXPECT_EQ(bar->Position(), 55);
    EXPECT_EQ(bar->Position2(), 55 - 70 - 40);
    // The second copy ends 40 pixels before the first begins at 55.
    EXPECT_FALSE(InkIn(20, 54));
    EXPECT_TRUE(InkIn(55, 62));
    Release(*bar, 45, 5);
    DragMove(*bar, 100, 5);
    EXPECT_EQ(bar->Position(), 55) << "no drag after the release";
}

TEST_F(InfoBarTest, AStepPutsOnlyTheColumnsTheLineMovedOverOnScreenAtOnce) {
    bar->SetText("abc");
    // Each later step moves this copy by one pixel, so it stays out of sight and adds nothing to
    // the painted area.
    bar->SetPosition2(-1000); // the second copy far off the bar
    bar->SetPosition(100);
    ASSERT_TRUE(InkIn(100, 110));
    const uitest::PaintCount paints(*bar);
    bar->SetPosition(101);
    EXPECT_EQ(paints.Count(), 1) << "painted at once";
    const QRect painted = paints.Painted().boundingRect();
    // Three letters cover 21 pixels from 100, so the step touches roughly columns 100 to 122. The
    // limits leave some room around that.
    EXPECT_GE(painted.left(), 90);
    EXPECT_LE(painted.right(), 130) << "not the whole bar";
    bar->SetPosition(101); // the first copy stays, the second moves off the bar
    EXPECT_EQ(paints.Count(), 1) << "nothing changed on screen: nothing painted";
    // What the window shows (its backing store, not a fresh rendering) is the new picture.
    QWidget* top = W(*bar)->window();
    const QImage shot =
        top->screen()
            ->grabWindow(top->winId(), bar->Left(), bar->Top(), bar->Width(), bar->Height())
            .toImage();
    ASSERT_EQ(shot.width(), bar->Width());
    // Every pixel is compared, because a repainted area that is too small would leave old columns
    // on screen. The mask drops the alpha byte of the grabbed image.
    for (int y = 0; y < bar->Height(); ++y)
        for (int x = 0; x < bar->Width(); ++x)
            ASSERT_EQ(shot.pixel(x, y) & 0xFFFFFF, bar->Surface().At(x, y)) << x << "," << y;
}
