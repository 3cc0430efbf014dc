/*
 * Checks top-level windows through both their own interface and the Qt widget underneath, so that
 * a change made on one side must show on the other. Moving or closing the widget directly stands
 * in for the window manager. Results that Qt delivers as events are read only after Flush has
 * handled them. The application object is shared by the tests in a process, so a test that makes a
 * local window the main one takes it back before that window dies.
 */
#include "UiTestSupport.h"

#include "platform/gfx/KeyShape.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/RubberBand.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <QRegion>

#include <thread>
#include <vector>

namespace {

using uitest::App;
using uitest::W;

// Snaps the left edge to x = 0 when it comes within 10 pixels, as the skinned windows do.
class SnappingWindow : public ui::Window {
public:
    std::vector<gfx::Rect> proposals;

protected:
    // Records the rectangle as proposed and only then changes it, so `proposals` holds the raw
    // request and Bounds() the outcome. The limit is inclusive: a left edge of 7 moves to 0, while
    // 11 stays.
    void BoundsChanging(gfx::Rect& proposed) override {
        proposals.push_back(proposed);
        if (std::abs(proposed.left) <= 10)
            proposed = proposed.Translated(-proposed.left, 0);
    }
};

TEST(UiWindowBounds, ProgramMovesPassTheHookBeforeTakingEffect) {
    SnappingWindow window;
    window.SetBounds(gfx::Rect::FromSize(7, 30, 100, 50));
    EXPECT_EQ(window.Bounds(), gfx::Rect::FromSize(0, 30, 100, 50));
    window.SetPosition(11, 30);
    EXPECT_EQ(window.Left(), 11);
    window.SetClientSize(120, 60);
    // A change of size alone also passes the hook, as a full rectangle with the current position
    // filled in.
    EXPECT_EQ(window.proposals.back(), gfx::Rect::FromSize(11, 30, 120, 60));
    uitest::ShowAndWait(window);
    EXPECT_EQ(W(window).geometry(), QRect(11, 30, 120, 60));
}

// A move that the program did not ask for (the window manager, a system drag) goes through
// the same hook, and the window ends where the hook says.
TEST(UiWindowBounds, MovesFromOutsideTheProgramPassTheHookToo) {
    SnappingWindow window;
    window.SetBounds(gfx::Rect::FromSize(50, 30, 100, 50));
    uitest::ShowAndWait(window);
    // Drops what SetBounds and showing the window proposed, so that front() is the first proposal
    // caused by the move below.
    window.proposals.clear();
    W(window).move(5, 40);
    uitest::Flush();
    ASSERT_FALSE(window.proposals.empty());
    EXPECT_EQ(window.proposals.front(), gfx::Rect::FromSize(5, 40, 100, 50));
    EXPECT_EQ(window.Bounds(), gfx::Rect::FromSize(0, 40, 100, 50));
    EXPECT_EQ(W(window).geometry(), QRect(0, 40, 100, 50));
}

TEST(UiWindowShape, KeyColouredPixelsAreCutOut) {
    constexpr gfx::Pixel key = 0xFF00FF;
    gfx::Bitmap face(6, 4, 0x808080);
    face.Set(0, 0, key);
    face.Set(5, 0, key);
    face.Set(2, 2, key);
    ui::Window window;
    window.SetClientSize(6, 4);
    window.SetShape(gfx::KeyShape::Of(face, gfx::ToColor(key)));
    const QRegion mask = W(window).mask();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(mask.contains(QPoint(x, y)), face.At(x, y) != key) << x << "," << y;
}

TEST(UiWindowShape, PictureOfTheKeyColourOnlyLeavesNothing) {
    ui::Window window;
    window.SetClientSize(6, 4);
    window.SetShape(gfx::KeyShape::Of(gfx::Bitmap(6, 4, 0xFF00FF), gfx::RGB(255, 0, 255)));
    const QRegion mask = W(window).mask();
    EXPECT_FALSE(mask.isEmpty()); // an empty QRegion would mean "no mask" to Qt
    // The mask is not empty, yet it shares no pixel with the window's area, and so nothing of the
    // window is left to see.
    EXPECT_TRUE((mask & QRegion(0, 0, 6, 4)).isEmpty());
}

TEST(UiWindowStayOnTop, ToggleKeepsTheWindowShownInPlaceAndShaped) {
    ui::Window window;
    window.SetBounds(gfx::Rect::FromSize(30, 30, 6, 4));
    gfx::Bitmap face(6, 4, 0x808080);
    face.Set(0, 0, 0xFF00FF);
    window.SetShape(gfx::KeyShape::Of(face, gfx::RGB(255, 0, 255)));
    uitest::ShowAndWait(window);
    window.SetStayOnTop(true);
    uitest::Flush();
    // Changing window flags in Qt hides the widget, so visibility, place and mask are each checked
    // again after the toggle.
    EXPECT_TRUE(W(window).windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(W(window).isVisible());
    EXPECT_EQ(W(window).geometry(), QRect(30, 30, 6, 4));
    EXPECT_FALSE(W(window).mask().contains(QPoint(0, 0)));
    window.SetStayOnTop(false);
    EXPECT_FALSE(W(window).windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(W(window).isVisible());
}

TEST(UiRubberBand, OutlinesTheRectangleOnScreenAndLetsTheInsideThrough) {
    ui::RubberBand band;
    band.Show(gfx::Rect::FromSize(30, 40, 300, 200));
    ASSERT_TRUE(band.Visible());
    QWidget* outline = nullptr;
    // The outline is found among the visible top-level widgets by its exact geometry.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->geometry() == QRect(30, 40, 300, 200))
            outline = w;
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->mask().contains(QPoint(0, 0)));
    // Column 299 is the last of 300 and lies on the right edge. The point at 150,100 is in the
    // middle, which has to stay outside the mask.
    EXPECT_TRUE(outline->mask().contains(QPoint(299, 100)));
    EXPECT_FALSE(outline->mask().contains(QPoint(150, 100)));
    band.Show(gfx::Rect::FromSize(30, 40, 320, 210));
    // Uses the widget found earlier: a second Show must resize that one, not put up another.
    EXPECT_EQ(outline->geometry(), QRect(30, 40, 320, 210));
    band.Hide();
    EXPECT_FALSE(band.Visible());
}

TEST(UiWindowMinimize, RestoringTheMainWindowRestoresTheWindowsMinimisedWithIt) {
    ui::Window main;
    ui::Window other;
    ui::Window hidden;
    App().SetMainWindow(&main);
    uitest::ShowAndWait(main);
    uitest::ShowAndWait(other);
    App().Minimize();
    uitest::Flush();
    ASSERT_TRUE(W(main).isMinimized());
    ASSERT_TRUE(W(other).isMinimized());
    EXPECT_FALSE(W(hidden).isVisible());
    W(main).showNormal(); // as the window system does on a click on the task bar entry
    uitest::Flush();
    EXPECT_FALSE(W(other).isMinimized());
    EXPECT_TRUE(W(other).isVisible());
    EXPECT_FALSE(W(hidden).isVisible()) << "a hidden window stays hidden";
    // `main` is a local of this test, so the application must let go of it before it is destroyed.
    App().SetMainWindow(nullptr);
}

TEST(UiWindowIdentity, TheIconLeavesOutTheKeyColourAndComesInEverySize) {
    std::vector<gfx::Bitmap> pictures;
    for (const int size : {16, 32, 256}) {
        gfx::Bitmap picture(size, size, 0xFF00FF);
        // Fills the middle half with an opaque colour and leaves a border in the key colour. At
        // size 16 the square covers 4 to 11, so 0,0 must turn transparent and 8,8 keep its colour.
        for (int y = size / 4; y < size * 3 / 4; ++y)
            for (int x = size / 4; x < size * 3 / 4; ++x)
                picture.Set(x, y, 0x336699);
        pictures.push_back(std::move(picture));
    }
    pictures.emplace_back(); // a picture that could not be loaded
    App().SetIcon(pictures);
    const QIcon icon = QApplication::windowIcon();
    // Four pictures went in, and the empty one must be passed over without spoiling the other
    // three.
    ASSERT_EQ(icon.availableSizes().size(), 3);
    for (const int size : {16, 32, 256}) {
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.width(), size);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        // qRgb sets alpha to 255, so this also checks that the middle is fully opaque.
        EXPECT_EQ(image.pixel(size / 2, size / 2), qRgb(0x33, 0x66, 0x99)) << size;
    }
    ui::Window window;
    EXPECT_EQ(W(window).windowIcon().availableSizes().size(), 3) << "every window carries it";
}

// Ends the process's main loop for good: ctest runs every case in a process of its own.
TEST(UiWindowClose, MainWindowEndsTheProgramOthersHide) {
    if (App().Terminated())
        GTEST_SKIP() << "an earlier case in this process ended the main loop";
    ui::Window main;
    ui::Window other;
    App().SetMainWindow(&main);
    uitest::ShowAndWait(main);
    uitest::ShowAndWait(other);
    other.Close();
    EXPECT_FALSE(other.Visible());
    EXPECT_FALSE(App().Terminated());
    // Shown again so that the second way of closing, through the widget, starts from a visible
    // window too.
    W(other).show();
    W(other).close(); // as the window manager's close box does
    EXPECT_FALSE(W(other).isVisible());
    EXPECT_FALSE(App().Terminated());
    main.Close();
    EXPECT_TRUE(App().Terminated());
    App().Run(); // returns at once once terminating
    App().SetMainWindow(nullptr);
}

TEST(UiWindowMessages, PostsFromAnotherThreadArriveOnTheUiThreadInOrder) {
    ui::Window window;
    std::vector<ui::Message> got;
    std::vector<std::thread::id> threads;
    window.OnMessage = [&](ui::Window&, const ui::Message& m) {
        got.push_back(m);
        threads.push_back(std::this_thread::get_id());
    };
    std::thread poster([&] {
        for (int i = 0; i < 200; ++i)
            window.PostMessage(1424, i, -i);
    });
    poster.join();
    // All 200 messages have been posted, but this thread has not handled events since. A handler
    // called directly from the posting thread would already have left entries here.
    EXPECT_TRUE(got.empty());
    uitest::Flush();
    ASSERT_EQ(got.size(), 200u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(got[i].id, 1424);
        // The loop counter travels in both parameters, so a lost, repeated or reordered message
        // shows at its index.
        EXPECT_EQ(got[i].wParam, i);
        EXPECT_EQ(got[i].lParam, -i);
        EXPECT_EQ(threads[i], std::this_thread::get_id());
    }
}

TEST(UiWindowMessages, MessagesForADestroyedWindowAreDropped) {
    auto window = std::make_unique<ui::Window>();
    int got = 0;
    window->OnMessage = [&](ui::Window&, const ui::Message&) { ++got; };
    window->PostMessage(1);
    // The message is still queued when the window goes. `got` outlives the window, so a late
    // delivery would be counted.
    window.reset();
    uitest::Flush();
    EXPECT_EQ(got, 0);
}

TEST(UiWindowShow, ShowHandlerRunsWhenTheWindowAppears) {
    ui::Window window;
    int shown = 0;
    window.OnShow = [&](ui::Window&) { ++shown; };
    window.Show();
    window.Show();
    window.Hide();
    window.Show();
    // Three calls to Show give two notices, since the second one finds the window already visible.
    EXPECT_EQ(shown, 2);
}

} // namespace
