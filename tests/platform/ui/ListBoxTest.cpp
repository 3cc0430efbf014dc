/*
 * Drives a list box with simulated mouse, key and wheel input and checks scrolling, selection,
 * painting and dragging. The fixture shows 30 rows of 10 pixels in a list 95 pixels high, and the
 * expected numbers follow from that: 9 whole rows fit and half a row shows below them. Its draw
 * handler records rows instead of painting them, so tests can see which rows were asked for and in
 * what state. A derived fixture adds handlers that record drags, drops and clicks.
 */
#include "UiTestSupport.h"

#include "platform/ui/ListBox.h"

#include <QApplication>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <string>
#include <vector>

namespace {

using uitest::At;
using uitest::W;

// One call of the draw handler, kept in the order the rows were drawn.
struct Drawn {
    int index;
    gfx::Rect rect;
    ui::RowState state;
};

class UiListBoxTest : public testing::Test {
protected:
    void SetUp() override {
        window.SetBounds(gfx::Rect::FromSize(40, 40, 200, 200));
        list.SetBounds(gfx::Rect::FromSize(0, 0, 100, 95)); // 9 whole rows and a part
        list.SetItemHeight(10);
        for (int i = 0; i < 30; ++i)
            list.AddItem("row " + std::to_string(i));
        // Paints nothing itself, so after a paint a row shows just its erased background; the test
        // on invalidating one row relies on this.
        list.OnDrawItem = [this](ui::ListBox&, int index, const gfx::Rect& rect,
                                 ui::RowState state) {
            drawn.push_back({index, rect, state});
        };
        uitest::ShowAndWait(window);
        // Forgets the rows drawn while the window came up.
        drawn.clear();
    }

    std::vector<int> DrawnRows() const {
        std::vector<int> rows;
        for (const Drawn& d : drawn)
            rows.push_back(d.index);
        return rows;
    }

    ui::Window window;
    ui::ListBox list{&window};
    std::vector<Drawn> drawn;
};

TEST_F(UiListBoxTest, ScrollInformationHasTheClassicForm) {
    // 29 is the index of the last row and 9 the number of whole rows. With three rows left the
    // values become 2 and 9: the page keeps its size even when it exceeds the content.
    EXPECT_EQ(list.VerticalScrollInfo(), (ui::ScrollInfo{0, 29, 9, 0}));
    list.ScrollLineDown();
    list.ScrollLineDown();
    EXPECT_EQ(list.VerticalScrollInfo().pos, 2);
    list.SetTopIndex(100);
    // 30 rows less the 9 that fit whole gives 21 as the highest top row.
    EXPECT_EQ(list.TopIndex(), 21); // the last row at the bottom, no further
    list.ScrollLineDown();
    EXPECT_EQ(list.TopIndex(), 21);
    list.SetTopIndex(0);
    list.ScrollLineUp();
    EXPECT_EQ(list.TopIndex(), 0);
    while (list.Count() > 3)
        list.DeleteItem(list.Count() - 1);
    EXPECT_EQ(list.VerticalScrollInfo(), (ui::ScrollInfo{0, 2, 9, 0}));
}

TEST_F(UiListBoxTest, RowsMapToPointsAndBack) {
    list.SetTopIndex(2);
    EXPECT_EQ(list.ItemAtPos({5, 0}, true), 2);
    // 94 / 10 is 9, plus the top row 2 gives 11: the half row at the bottom can be hit too.
    EXPECT_EQ(list.ItemAtPos({5, 94}, true), 11);
    EXPECT_EQ(list.ItemRect(5), (gfx::Rect{0, 30, 100, 40}));
    // Rows scrolled off still have a rectangle, here (0 - 2) * 10 = -20.
    EXPECT_EQ(list.ItemRect(0), (gfx::Rect{0, -20, 100, -10}));
    EXPECT_EQ(list.ItemAtPos({5, 200}, true), -1);
    while (list.Count() > 4)
        list.DeleteItem(list.Count() - 1);
    EXPECT_EQ(list.ItemAtPos({5, 60}, true), -1);
    // With false, a point below the last row gives the row count instead of -1.
    EXPECT_EQ(list.ItemAtPos({5, 60}, false), 4);
}

TEST_F(UiListBoxTest, PressSelectsTheRowUnderThePointer) {
    int selects = 0;
    list.OnSelect = [&](ui::ListBox&) { ++selects; };
    list.SetTopIndex(2);
    // y = 35 is the fourth row shown, which is row 5 with row 2 at the top.
    uitest::Click(list, At(5, 35), Qt::LeftButton);
    EXPECT_EQ(list.ItemIndex(), 5);
    EXPECT_EQ(selects, 1);
    uitest::Click(list, At(5, 35), Qt::LeftButton);
    EXPECT_EQ(selects, 1); // the same row again is no change
}

TEST_F(UiListBoxTest, KeysMoveTheSelectionAndScrollItIntoView) {
    struct Case {
        int from;
        Qt::Key key;
        int selected;
        int top;
    };
    // Each entry gives the selected row, the key, then the expected selection and top row. A page
    // moves by 8, one less than the whole rows that fit. Scrolling goes just far enough: selecting
    // 16 from above puts it on the last whole line, 16 - 9 + 1 = 8, while selecting 8 from below
    // puts it at the top.
    const Case cases[] = {
        {-1, Qt::Key_Down, 0, 0},   {0, Qt::Key_Up, 0, 0},       {3, Qt::Key_Down, 4, 0},
        {8, Qt::Key_Down, 9, 1},    {0, Qt::Key_PageDown, 8, 0}, {8, Qt::Key_PageDown, 16, 8},
        {16, Qt::Key_PageUp, 8, 8}, {2, Qt::Key_PageUp, 0, 0},   {5, Qt::Key_End, 29, 21},
        {29, Qt::Key_Home, 0, 0},   {29, Qt::Key_Down, 29, 21},
    };
    list.SetFocus();
    for (const Case& c : cases) {
        list.SetItemIndex(c.from);
        // Set after the selection, so the starting view is the same whether or not selecting
        // scrolls. Row 16 starts above the view, whose top is 21.
        list.SetTopIndex(c.from < 9 ? 0 : 21);
        QTest::keyClick(&W(list), c.key);
        EXPECT_EQ(list.ItemIndex(), c.selected) << "from " << c.from << " key " << c.key;
        EXPECT_EQ(list.TopIndex(), c.top) << "from " << c.from << " key " << c.key;
    }
}

TEST_F(UiListBoxTest, PaintDrawsEveryVisibleRowWithItsState) {
    list.SetItemIndex(3);
    list.SetTopIndex(1);
    list.Repaint();
    // Rows 1 to 9 are whole and row 10 is the half row, which has to be drawn as well.
    EXPECT_EQ(DrawnRows(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (const Drawn& d : drawn) {
        EXPECT_EQ(d.rect, list.ItemRect(d.index));
        EXPECT_EQ(d.state.selected, d.index == 3);
    }
    // The focused state needs the window to be active, and activation is asynchronous, so the test
    // waits for it.
    W(window).activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W(window)));
    list.SetFocus();
    uitest::Flush();
    drawn.clear();
    list.Repaint();
    // With row 1 at the top, drawn[2] is the selected row 3.
    EXPECT_EQ(drawn[2].state, (ui::RowState{true, true}));
}

TEST_F(UiListBoxTest, InvalidatingOneRowRedrawsOnlyThatRowOnItsErasedRectangle) {
    list.Repaint();
    // Whitens the whole list so that an erased row can be told from one left alone.
    list.DrawNow([&](ui::TextCanvas& c) {
        c.SetBrushColor(gfx::RGB(255, 255, 255));
        c.FillRect(list.ClientRect());
    });
    drawn.clear();
    list.InvalidateItem(4);
    uitest::Flush();
    EXPECT_EQ(DrawnRows(), (std::vector<int>{4}));
    EXPECT_EQ(list.Surface().At(50, 45), 0x000000u); // row 4 erased to the list's colour
    EXPECT_EQ(list.Surface().At(50, 35), 0xFFFFFFu); // row 3 kept what was drawn outside
}

TEST_F(UiListBoxTest, DrawingOutsidePaintingShowsAtOnceAndOutlivesAPendingPaint) {
    list.ScrollLineDown(); // a whole repaint is now due
    // The due repaint must happen before this drawing and not after it, or it would wipe the line
    // out.
    list.DrawNow([&](ui::TextCanvas& c) {
        c.SetPenColor(gfx::RGB(255, 255, 255));
        c.MoveTo(0, 21);
        c.LineTo(100, 21);
    });
    EXPECT_EQ(W(window).grab().toImage().pixel(50, 21) & 0xFFFFFF, 0xFFFFFFu);
    // Cleared after DrawNow, so that a row recorded from here on would mean a second, late paint.
    drawn.clear();
    uitest::Flush();
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(W(window).grab().toImage().pixel(50, 21) & 0xFFFFFF, 0xFFFFFFu);
}

class UiListDragTest : public UiListBoxTest {
protected:
    void SetUp() override {
        // The base fixture fills the list and shows the window, so it has to run first.
        UiListBoxTest::SetUp();
        list.OnDragOver = [this](ui::ListBox&, gfx::Point p, bool& accept) {
            overs.push_back(p);
            // The list reads its answer from accept, so a test can refuse drops by changing
            // acceptDrops.
            accept = acceptDrops;
        };
        list.OnDragDrop = [this](ui::ListBox&, gfx::Point p) { drops.push_back(p); };
        list.OnClick = [this](ui::Control&) { ++clicks; };
    }
    std::vector<gfx::Point> overs;
    std::vector<gfx::Point> drops;
    int clicks = 0;
    bool acceptDrops = true;
};

TEST_F(UiListDragTest, SelectedRowIsDraggedPastTheThresholdAndDropped) {
    uitest::Press(list, At(5, 25), Qt::LeftButton);
    // One pixel in each direction from the press is still a click in the making and must not reach
    // OnDragOver.
    uitest::Move(list, At(6, 26)); // within the threshold
    EXPECT_TRUE(overs.empty());
    uitest::Move(list, At(5, 55));
    uitest::Move(list, At(5, 65));
    uitest::Release(list, At(5, 65), Qt::LeftButton);
    EXPECT_EQ(list.ItemIndex(), 2);
    // The two moves past the threshold are reported; the release adds a drop but no further
    // drag-over, and it does not count as a click.
    EXPECT_EQ(overs, (std::vector<gfx::Point>{{5, 55}, {5, 65}}));
    EXPECT_EQ(drops, (std::vector<gfx::Point>{{5, 65}}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(list.Dragging());
}

TEST_F(UiListDragTest, NoDropOutsideTheListOrWhenRefused) {
    uitest::Press(list, At(5, 25), Qt::LeftButton);
    uitest::Move(list, At(5, 55));
    // x = 150 is outside the list, which is 100 wide. The single drag-over comes from the move
    // before, and the release out here drops nothing.
    uitest::Move(list, At(150, 55));
    uitest::Release(list, At(150, 55), Qt::LeftButton);
    EXPECT_EQ(overs.size(), 1u);
    EXPECT_TRUE(drops.empty());

    // The second drag stays inside the list, so the refusal alone prevents the drop.
    acceptDrops = false;
    uitest::Press(list, At(5, 25), Qt::LeftButton);
    uitest::Move(list, At(5, 55));
    uitest::Release(list, At(5, 55), Qt::LeftButton);
    EXPECT_TRUE(drops.empty());
}

TEST_F(UiListDragTest, PlainClickIsAClickAndNoDrag) {
    uitest::Click(list, At(5, 25), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(overs.empty());
    EXPECT_TRUE(drops.empty());
}

TEST_F(UiListBoxTest, DoubleClickReachesTheHandler) {
    int doubles = 0;
    list.OnDoubleClick = [&](ui::Control&) { ++doubles; };
    uitest::DoubleClick(list, At(5, 25));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(list.ItemIndex(), 2);
}

TEST_F(UiListBoxTest, WheelGoesToTheWindowNotToTheList) {
    int steps = 0;
    window.OnMouseWheel = [&](ui::Control&, const ui::WheelEvent& e, bool&) { steps += e.steps; };
    // An angle delta of -120 is one notch towards the user, which the window has to report as -1
    // step.
    QWheelEvent wheel(QPointF(5, 5), W(list).mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered as the window system delivers it: Qt passes on only spontaneous wheel events.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // notify() is called directly because sendEvent() would clear the spontaneous flag set above.
    qApp->notify(&W(list), &wheel);
    EXPECT_EQ(steps, -1);
    EXPECT_EQ(list.TopIndex(), 0);
}

} // namespace
