/*
 * Drives popup menus with synthetic keys and mouse events while the menus run their own loop.
 * Popup does not return until the menu has closed, so a helper first queues a lambda on a zero
 * timer, and that lambda acts on the open menu from inside the loop. Click handlers write captions
 * to a log owned by the fixture, which the tests read once Popup is back. One fixture holds a
 * single menu; the other adds a second menu that opens from an entry of the first.
 */
#include "UiTestSupport.h"

#include "platform/ui/MenuWidget.h"
#include "platform/ui/PopupMenu.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

using uitest::At;

class UiPopupMenuTest : public testing::Test {
protected:
    // The "-" at index 1 is a separator, so the entries that can be chosen are 0, 2 and 3. The
    // handlers add " while open" to the caption if the menu is still open when they run. The tests
    // expect bare captions, so a choice reported before the menu has closed makes them fail.
    UiPopupMenuTest() {
        for (const char* caption : {"Files", "-", "Folder", "Playlist"}) {
            ui::MenuItem& item = menu.Add(caption);
            item.OnClick = [this](ui::MenuItem& chosen) {
                log.push_back(chosen.Caption() + (menu.IsOpen() ? " while open" : ""));
            };
        }
    }

    // Runs `whileOpen` inside the menu's own loop, then returns when the menu has closed.
    void PopupAnd(std::function<void(QWidget&)> whileOpen) {
        // This has to be queued before Popup is called, because nothing after that call runs until
        // the menu is gone. A failed ASSERT in here leaves only the lambda, not the test.
        QTimer::singleShot(0, [this, whileOpen] {
            ASSERT_NE(menu.OpenWidget(), nullptr);
            whileOpen(*menu.OpenWidget());
            // A choice or Escape in whileOpen may have closed the menu already. If not, it is
            // closed here, or Popup would keep its loop running and the test would hang.
            if (menu.IsOpen())
                menu.CloseMenu();
        });
        menu.Popup({100, 100});
    }

    ui::PopupMenu menu;
    std::vector<std::string> log;
};

TEST_F(UiPopupMenuTest, KeysHighlightPastSeparatorsAndEnterChoosesAfterClosing) {
    std::vector<int> highlights;
    PopupAnd([&](QWidget& w) {
        QTest::keyClick(&w, Qt::Key_Down);
        highlights.push_back(menu.Highlighted());
        QTest::keyClick(&w, Qt::Key_Down);
        highlights.push_back(menu.Highlighted());
        // From entry 2 the first of these two goes to 3 and the second wraps round to 0, so the
        // third value recorded is 0. Up then wraps back from 0 to 3, which is the entry that
        // Return chooses.
        QTest::keyClick(&w, Qt::Key_Down);
        QTest::keyClick(&w, Qt::Key_Down);
        highlights.push_back(menu.Highlighted());
        QTest::keyClick(&w, Qt::Key_Up);
        highlights.push_back(menu.Highlighted());
        QTest::keyClick(&w, Qt::Key_Return);
    });
    EXPECT_EQ(highlights, (std::vector<int>{0, 2, 0, 3}));
    EXPECT_EQ(log, (std::vector<std::string>{"Playlist"}));
    EXPECT_FALSE(menu.IsOpen());
}

TEST_F(UiPopupMenuTest, EscapeAndAClickOutsideCloseWithoutChoosing) {
    PopupAnd([&](QWidget& w) {
        QTest::keyClick(&w, Qt::Key_Down);
        QTest::keyClick(&w, Qt::Key_Escape);
        // Holds as soon as the menu counts as closed or its widget is hidden, since the menu's
        // loop is still unwinding around this lambda and only one of the two may have happened
        // yet.
        EXPECT_FALSE(menu.IsOpen() && w.isVisible());
    });
    PopupAnd([&](QWidget& w) {
        // Highlights an entry first, so that a press outside which wrongly took the highlighted
        // entry would show up in the log.
        QTest::mouseMove(&w, At(5, menu.ItemRect(0).top + 2));
        // The position is 30 pixels past the right edge but the event goes to the menu's widget,
        // as it does for a popup that holds the mouse grab.
        QTest::mousePress(&w, Qt::LeftButton, {}, At(w.width() + 30, 5));
    });
    EXPECT_TRUE(log.empty());
}

TEST_F(UiPopupMenuTest, MouseHighlightsEntriesAndAReleaseOnOneChoosesIt) {
    std::vector<int> highlights;
    PopupAnd([&](QWidget& w) {
        QTest::mouseMove(&w, At(5, menu.ItemRect(2).top + 1));
        highlights.push_back(menu.Highlighted());
        QTest::mouseMove(&w, At(5, menu.ItemRect(1).top + 1)); // separator
        highlights.push_back(menu.Highlighted());
        QTest::mouseMove(&w, At(5, menu.ItemRect(0).top + 1));
        highlights.push_back(menu.Highlighted());
        QTest::mouseClick(&w, Qt::LeftButton, {}, At(5, menu.ItemRect(0).top + 1));
    });
    // Moving onto the separator clears the highlight to -1 instead of leaving it on entry 2.
    EXPECT_EQ(highlights, (std::vector<int>{2, -1, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"Files"}));
}

TEST_F(UiPopupMenuTest, OwnerDrawnEntriesAreMeasuredAndDrawnByTheirHandlers) {
    struct Call {
        std::string caption;
        gfx::Rect rect;
        bool selected;
    };
    std::vector<Call> calls;
    menu.SetOwnerDraw(true);
    for (const auto& item : menu.Items()) {
        // The widest item sets the menu's width and the heights add up, so the widget comes out 90
        // wide and 18 + 5 + 18 + 18 = 59 high.
        item->OnMeasureItem = [](ui::MenuItem& i, ui::TextCanvas&, int& w, int& h) {
            w = i.IsSeparator() ? 10 : 90;
            h = i.IsSeparator() ? 5 : 18;
        };
        item->OnDrawItem = [&](ui::MenuItem& i, ui::TextCanvas& canvas, const gfx::Rect& r,
                               bool selected) {
            calls.push_back({i.Caption(), r, selected});
            canvas.SetBrushColor(selected ? gfx::RGB(255, 0, 0) : gfx::RGB(0, 0, 255));
            // The fill is 20 rows high whatever the item's height. Entry 0 spans rows 0 to 17, so
            // its fill runs on over rows 18 and 19, which belong to the separator.
            canvas.FillRect({r.left, r.top, r.right, r.top + 20}); // reaches into the next one
        };
    }
    QImage shot;
    PopupAnd([&](QWidget& w) {
        EXPECT_EQ(w.size(), QSize(90, 18 + 5 + 18 + 18));
        QTest::keyClick(&w, Qt::Key_Down);
        // Opening the menu and moving the highlight may have drawn the items before. Clearing here
        // leaves just the calls made by the grab, one for each of the four items.
        calls.clear();
        shot = w.grab().toImage();
    });
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].rect, (gfx::Rect{0, 0, 90, 18}));
    EXPECT_TRUE(calls[0].selected);
    EXPECT_EQ(calls[1].rect, (gfx::Rect{0, 18, 90, 23}));
    EXPECT_FALSE(calls[2].selected);
    // QImage::pixel returns alpha in the top byte, so it is masked off before the comparison with
    // a plain RGB value.
    EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(5, 19) & 0xFFFFFF, 0x0000FFu); // the separator drew over the overlap
}

TEST_F(UiPopupMenuTest, HandlerMayOpenTheMenuAgain) {
    int opened = 0;
    menu.Item(0).OnClick = [&](ui::MenuItem&) {
        // The first choice raises the count to 1 and opens the same menu again from inside its own
        // handler. The choice made there raises it to 2, which ends the recursion.
        if (++opened < 2)
            PopupAnd([](QWidget& w) {
                QTest::keyClick(&w, Qt::Key_Down);
                QTest::keyClick(&w, Qt::Key_Return);
            });
    };
    PopupAnd([](QWidget& w) {
        QTest::keyClick(&w, Qt::Key_Down);
        QTest::keyClick(&w, Qt::Key_Return);
    });
    EXPECT_EQ(opened, 2);
}

// A menu with a submenu on its third entry, driven as a user drives it.
class UiSubmenuTest : public testing::Test {
protected:
    UiSubmenuTest() {
        for (const char* caption : {"Files", "-", "Tools", "Playlist"})
            Log(menu.Add(caption));
        for (const char* caption : {"Alpha", "-", "Beta"})
            Log(tools.Add(caption));
        // The entry asks this function for its submenu. The fixture owns both menus, so the
        // pointer stays valid for as long as either can be open.
        menu.Item(kTools).Submenu = [this] { return &tools; };
        tools.OnOpening = [this](ui::PopupMenu&) { ++toolsOpened; };
    }

    // The suffix appears if either menu is still open, so a bare caption in the log proves that
    // both had closed before the handler ran.
    void Log(ui::MenuItem& item) {
        item.OnClick = [this](ui::MenuItem& chosen) {
            log.push_back(chosen.Caption() +
                          (menu.IsOpen() || tools.IsOpen() ? " while open" : ""));
        };
    }

    // Works as PopupAnd does, but at a position the test picks, so that the menu can also be
    // placed near the edge of the screen.
    void PopupAt(QPoint at, std::function<void(QWidget&)> whileOpen) {
        QTimer::singleShot(0, [this, whileOpen] {
            ASSERT_NE(menu.OpenWidget(), nullptr);
            whileOpen(*menu.OpenWidget());
            if (menu.IsOpen())
                menu.CloseMenu();
        });
        menu.Popup({at.x(), at.y()});
    }

    // The point is in the coordinates of that menu's own widget, so it must be sent to the
    // OpenWidget of the same menu.
    QPoint EntryCentre(const ui::PopupMenu& m, int index) const {
        const gfx::Rect r = m.ItemRect(index);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // Rests the pointer on an entry of an open menu long enough for its submenu to open.
    void RestOn(const ui::PopupMenu& m, int index) {
        QTest::mouseMove(m.OpenWidget(), EntryCentre(m, index));
        // qWait goes on handling events, so the delay can run out while it waits. The extra 100 ms
        // are slack for a slow machine.
        QTest::qWait(ui::MenuWidget::kSubmenuDelayMs + 100);
    }

    // The index counts the separator: Files is 0, the separator 1, Tools 2 and Playlist 3.
    static constexpr int kTools = 2;
    ui::PopupMenu menu;
    ui::PopupMenu tools;
    std::vector<std::string> log;
    int toolsOpened = 0;
};

TEST_F(UiSubmenuTest, OpensBesideItsEntryAndAChoiceInItClosesBothMenus) {
    PopupAt({100, 100}, [&](QWidget& w) {
        QTest::mouseMove(&w, EntryCentre(menu, 0));
        EXPECT_FALSE(tools.IsOpen());
        RestOn(menu, kTools);
        ASSERT_TRUE(tools.IsOpen()) << "the pointer rested on the entry";
        EXPECT_EQ(toolsOpened, 1);
        const QRect sub = tools.OpenWidget()->geometry();
        // QRect::right() is the last column inside the rectangle, so the + 1 puts the submenu
        // directly beside the menu without gap or overlap.
        EXPECT_EQ(sub.left(), w.geometry().right() + 1) << "to the right of the menu";
        EXPECT_EQ(sub.top(), w.geometry().top() + menu.ItemRect(kTools).top) << "at its entry";
        EXPECT_TRUE(w.isVisible()) << "the menu stays open";

        QTest::mouseMove(tools.OpenWidget(), EntryCentre(tools, 2));
        EXPECT_EQ(tools.Highlighted(), 2);
        EXPECT_EQ(menu.Highlighted(), kTools) << "the entry stays marked";
        QTest::mouseMove(&w, EntryCentre(menu, kTools)); // back over the entry: nothing closes
        EXPECT_TRUE(tools.IsOpen());
        EXPECT_EQ(tools.Highlighted(), -1);
        QTest::mouseMove(tools.OpenWidget(), EntryCentre(tools, 2));
        QTest::mouseClick(tools.OpenWidget(), Qt::LeftButton, {}, EntryCentre(tools, 2));
    });
    EXPECT_EQ(log, (std::vector<std::string>{"Beta"})) << "after both closed";
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_FALSE(tools.IsOpen());
}

TEST_F(UiSubmenuTest, KeysOpenAndCloseTheSubmenuAlone) {
    PopupAt({100, 100}, [&](QWidget& w) {
        QTest::keyClick(&w, Qt::Key_Down);
        QTest::keyClick(&w, Qt::Key_Down);
        EXPECT_EQ(menu.Highlighted(), kTools);
        struct Step {
            Qt::Key key;
            bool toolsOpen;
            int toolsHighlight;
        };
        // Right opens the submenu on entry 0, Down skips its separator to entry 2, and Left closes
        // it, after which its highlight reads -1. Return opens it afresh on entry 0 and Escape
        // closes it again, each time with the main menu left open on Tools.
        const Step steps[] = {
            {Qt::Key_Right, true, 0},  {Qt::Key_Down, true, 2},     {Qt::Key_Left, false, -1},
            {Qt::Key_Return, true, 0}, {Qt::Key_Escape, false, -1},
        };
        for (const Step& step : steps) {
            // Keys go to the innermost open menu. This is worked out anew for each step, because
            // the step before may have opened or closed the submenu.
            QWidget* focus = tools.IsOpen() ? tools.OpenWidget() : &w;
            QTest::keyClick(focus, step.key);
            SCOPED_TRACE(step.key);
            EXPECT_EQ(tools.IsOpen(), step.toolsOpen);
            EXPECT_EQ(tools.Highlighted(), step.toolsHighlight);
            EXPECT_TRUE(menu.IsOpen() && w.isVisible());
            EXPECT_EQ(menu.Highlighted(), kTools);
        }
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(log.empty());
}

TEST_F(UiSubmenuTest, AClickOpensItAndAClickElsewhereClosesOneOrAll) {
    PopupAt({100, 100}, [&](QWidget& w) {
        QTest::mouseMove(&w, EntryCentre(menu, kTools));
        QTest::mouseClick(&w, Qt::LeftButton, {}, EntryCentre(menu, kTools));
        ASSERT_TRUE(tools.IsOpen()) << "at once, without waiting";
        EXPECT_TRUE(w.isVisible());
        // The submenu begins at the menu's right edge, so the point must lie far enough to the
        // left to miss the menu too.
        QTest::mouseClick(tools.OpenWidget(), Qt::LeftButton, {}, QPoint(-300, -50));
        EXPECT_FALSE(tools.IsOpen());
        EXPECT_FALSE(w.isVisible()) << "a click outside closes every menu";
    });
    PopupAt({100, 100}, [&](QWidget& w) {
        QTest::mouseMove(&w, EntryCentre(menu, 0));
        RestOn(menu, kTools);
        ASSERT_TRUE(tools.IsOpen());
        QTest::mouseMove(&w, EntryCentre(menu, 3));
        EXPECT_FALSE(tools.IsOpen()) << "another entry of the menu closes the submenu";
        EXPECT_EQ(menu.Highlighted(), 3);
        QTest::mouseClick(&w, Qt::LeftButton, {}, EntryCentre(menu, 3));
    });
    EXPECT_EQ(log, (std::vector<std::string>{"Playlist"}));
    // One opening came from the click in the first popup, the other from resting on the entry in
    // the second.
    EXPECT_EQ(toolsOpened, 2);
}

TEST_F(UiSubmenuTest, OpensToTheLeftAndHigherWhereTheScreenEnds) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (int i = 0; i < 8; ++i)
        tools.Add("Gamma");
    // Leaves about 60 pixels to the right and 70 below, while the submenu now has 11 items, so it
    // fits neither beside the menu on the right nor downwards from its entry.
    PopupAt({area.right() - 60, area.bottom() - 70}, [&](QWidget& w) {
        RestOn(menu, kTools);
        ASSERT_TRUE(tools.IsOpen());
        const QRect sub = tools.OpenWidget()->geometry();
        EXPECT_EQ(sub.right() + 1, w.geometry().left()) << "to the left of the menu";
        EXPECT_EQ(sub.bottom(), area.bottom()) << "moved up onto the screen";
        EXPECT_LT(sub.top(), w.geometry().top() + menu.ItemRect(kTools).top);
    });
}

} // namespace
