#include "UiTestSupport.h"

#include "platform/ui/MenuWidget.h"
#include "platform/ui/PopupMenu.h"

#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

using uitest::At;

class UiPopupMenuTest : public testing::Test {
protected:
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
        QTimer::singleShot(0, [this, whileOpen] {
            ASSERT_NE(menu.OpenWidget(), nullptr);
            whileOpen(*menu.OpenWidget());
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
        EXPECT_FALSE(menu.IsOpen() && w.isVisible());
    });
    PopupAnd([&](QWidget& w) {
        QTest::mouseMove(&w, At(5, menu.ItemRect(0).top + 2));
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
        item->OnMeasureItem = [](ui::MenuItem& i, ui::TextCanvas&, int& w, int& h) {
            w = i.IsSeparator() ? 10 : 90;
            h = i.IsSeparator() ? 5 : 18;
        };
        item->OnDrawItem = [&](ui::MenuItem& i, ui::TextCanvas& canvas, const gfx::Rect& r,
                               bool selected) {
            calls.push_back({i.Caption(), r, selected});
            canvas.SetBrushColor(selected ? gfx::RGB(255, 0, 0) : gfx::RGB(0, 0, 255));
            canvas.FillRect({r.left, r.top, r.right, r.top + 20}); // reaches into the next one
        };
    }
    QImage shot;
    PopupAnd([&](QWidget& w) {
        EXPECT_EQ(w.size(), QSize(90, 18 + 5 + 18 + 18));
        QTest::keyClick(&w, Qt::Key_Down);
        calls.clear();
        shot = w.grab().toImage();
    });
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].rect, (gfx::Rect{0, 0, 90, 18}));
    EXPECT_TRUE(calls[0].selected);
    EXPECT_EQ(calls[1].rect, (gfx::Rect{0, 18, 90, 23}));
    EXPECT_FALSE(calls[2].selected);
    EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(5, 19) & 0xFFFFFF, 0x0000FFu); // the separator drew over the overlap
}

TEST_F(UiPopupMenuTest, HandlerMayOpenTheMenuAgain) {
    int opened = 0;
    menu.Item(0).OnClick = [&](ui::MenuItem&) {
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

} // namespace
