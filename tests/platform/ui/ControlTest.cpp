/*
 * Drives real controls in a shown window with synthetic mouse input and checks what they report
 * and what they paint. Probe controls write their notifications to one shared log, so a test
 * compares the whole sequence, order included. The paint tests put a control at the window's left
 * edge, 50 pixels down and below the two probes, then grab the window and read single pixels.
 * Painting can wait for the event loop, so tests flush it or repaint at once before they look.
 */
#include "UiTestSupport.h"

#include "platform/ui/CustomControl.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/TextLayer.h"

#include <QTimer>

#include <string>
#include <vector>

namespace {

using uitest::At;
using uitest::W;

// Records the notifications a control gets, in order.
class Probe : public ui::ImageControl {
public:
    explicit Probe(ui::Control* parent, std::vector<std::string>& log, std::string name)
        : ui::ImageControl(parent)
        , log_(log) {
        SetName(std::move(name));
    }
    void Click() override { log_.push_back(Name() + " click"); }
    void DoubleClick() override { log_.push_back(Name() + " double"); }
    void MouseDown(const ui::MouseEvent& e) override { log_.push_back(Name() + " down " + Pos(e)); }
    // Moves count only with the left button held, which keeps plain pointer travel and right
    // clicks out of the expected logs.
    void MouseMove(const ui::MouseEvent& e) override {
        if (e.shift.left)
            log_.push_back(Name() + " move " + Pos(e));
    }
    void MouseUp(const ui::MouseEvent& e) override { log_.push_back(Name() + " up " + Pos(e)); }

private:
    static std::string Pos(const ui::MouseEvent& e) {
        return std::to_string(e.pos.x) + "," + std::to_string(e.pos.y);
    }
    // A reference to the fixture's log, which both probes share; this is how the order across
    // controls shows.
    std::vector<std::string>& log_;
};

class UiControlTest : public testing::Test {
protected:
    // In window pixels a covers x 10 to 49 and b x 100 to 139, both y 10 to 29. The expected
    // positions follow from these numbers.
    void SetUp() override {
        window.SetBounds(gfx::Rect::FromSize(40, 40, 200, 100));
        a.SetBounds(gfx::Rect::FromSize(10, 10, 40, 20));
        b.SetBounds(gfx::Rect::FromSize(100, 10, 40, 20));
        uitest::ShowAndWait(window);
    }

    // The window and the log come before the probes that use them. Destruction runs in reverse, so
    // the probes go first and leave their parent.
    ui::Window window;
    std::vector<std::string> log;
    Probe a{&window, log, "a"};
    Probe b{&window, log, "b"};
};

TEST_F(UiControlTest, ClickIsAPressAndReleaseInsideAndComesBeforeTheUp) {
    uitest::Press(a, At(5, 5), Qt::LeftButton);
    uitest::Release(a, At(6, 7), Qt::LeftButton);
    EXPECT_EQ(log, (std::vector<std::string>{"a down 5,5", "a move 6,7", "a click", "a up 6,7"}));
}

TEST_F(UiControlTest, ReleaseOutsideGivesNoClick) {
    uitest::Press(a, At(5, 5), Qt::LeftButton);
    // a is 40 wide, so x 45 lies outside it, yet the pressed control still gets the move and the
    // up.
    uitest::Release(a, At(45, 5), Qt::LeftButton);
    EXPECT_EQ(log, (std::vector<std::string>{"a down 5,5", "a move 45,5", "a up 45,5"}));
}

TEST_F(UiControlTest, RightButtonGivesNoClick) {
    uitest::Click(a, At(5, 5), Qt::RightButton);
    EXPECT_EQ(log, (std::vector<std::string>{"a down 5,5", "a up 5,5"}));
}

TEST_F(UiControlTest, PressedControlKeepsTheMouseUntilRelease) {
    uitest::Press(a, At(5, 5), Qt::LeftButton);
    // Over b now, and beyond a's left edge: both moves still go to a, in a's pixels.
    uitest::Move(b, At(5, 5));
    uitest::Move(window, At(2, 12));
    uitest::Release(window, At(2, 12), Qt::LeftButton);
    // b's (5, 5) is (105, 15) in the window and, less a's corner (10, 10), gives 95,5. The
    // window's (2, 12) gives -8,2 in the same way.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a down 5,5", "a move 95,5", "a move -8,2", "a up -8,2"}));
}

TEST_F(UiControlTest, QuickSecondPressIsAClickUnlessTheControlTakesDoubleClicks) {
    uitest::DoubleClick(a, At(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"a down 5,5", "a click", "a up 5,5", "a down 5,5",
                                             "a click", "a up 5,5"}));
    log.clear();
    // From here the second press reports a double click ahead of its down, and its release gives
    // no click.
    a.SetDoubleClicks(true);
    uitest::DoubleClick(a, At(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"a down 5,5", "a click", "a up 5,5", "a double",
                                             "a down 5,5", "a up 5,5"}));
}

TEST_F(UiControlTest, RightClickOpensTheContextMenuAtThePointer) {
    ui::PopupMenu menu;
    menu.Add("Item");
    a.SetContextMenu(&menu);
    bool wasOpen = false;
    // Queued before the click, because it has to run while the click is still being handled and
    // the menu is up. It also closes the menu.
    QTimer::singleShot(0, [&] {
        wasOpen = menu.IsOpen();
        menu.CloseMenu();
    });
    uitest::Click(a, At(5, 5), Qt::RightButton);
    EXPECT_TRUE(wasOpen);
    EXPECT_FALSE(menu.IsOpen());
}

TEST_F(UiControlTest, WindowedControlsLieAbovePictureControlsMadeLater) {
    ui::CustomControl windowed(&window);
    windowed.SetBounds(gfx::Rect::FromSize(0, 50, 20, 20));
    ui::ImageControl first(&window);
    first.SetBounds(gfx::Rect::FromSize(0, 50, 30, 30));
    ui::ImageControl second(&window);
    second.SetBounds(gfx::Rect::FromSize(0, 50, 40, 40));
    // All three controls cover this point and the windowed one wins, although it was made first.
    EXPECT_EQ(W(window).childAt(5, 55), &W(windowed));
    // Beyond the windowed control's 20 pixels, so the later of the two picture controls is on top.
    EXPECT_EQ(W(window).childAt(25, 55), &W(second));
    // The first picture control ends at y 80, which leaves only the second here.
    EXPECT_EQ(W(window).childAt(35, 85), &W(second));
}

TEST(UiControlOwnership, ChildrenGoWithTheirParentAndLeaveItWhenDestroyedFirst) {
    struct Tracked : ui::ImageControl {
        Tracked(ui::Control* parent, int& alive)
            : ui::ImageControl(parent)
            , alive_(alive) {
            ++alive_;
        }
        ~Tracked() override { --alive_; }
        int& alive_;
    };
    int alive = 0;
    auto* parent = new Tracked(nullptr, alive);
    auto* early = new Tracked(parent, alive);
    // Nobody keeps these pointers: the inner control belongs to parent and the outer one to the
    // inner, so only deleting parent frees them.
    new Tracked(new Tracked(parent, alive), alive);
    EXPECT_EQ(alive, 4);
    // Destroyed ahead of its parent, it must also drop out of the child list, or the parent would
    // delete it again.
    delete early;
    EXPECT_EQ(parent->Children().size(), 1u);
    delete parent;
    EXPECT_EQ(alive, 0);
}

TEST_F(UiControlTest, HandlerMayDestroyItsOwnControl) {
    auto* doomed = new ui::ImageControl(&window);
    doomed->SetBounds(gfx::Rect::FromSize(0, 50, 20, 20));
    bool upAfterClick = false;
    // Deletes the control in the middle of its own click. The up that would follow the click must
    // then be dropped, not sent to the dead control.
    doomed->OnClick = [&](ui::Control& c) { delete &c; };
    doomed->OnMouseUp = [&](ui::Control&, const ui::MouseEvent&) { upAfterClick = true; };
    uitest::Click(*doomed, At(5, 5));
    uitest::Flush();
    EXPECT_FALSE(upAfterClick);
    // Only the fixture's two probes are left.
    EXPECT_EQ(window.Children().size(), 2u);
}

// Same window and probes under a suite name of its own.
class UiPaintTest : public UiControlTest {};

TEST_F(UiPaintTest, ImageControlShowsItsPictureAtItsOwnSize) {
    ui::ImageControl image(&window);
    image.SetBounds(gfx::Rect::FromSize(0, 50, 20, 20));
    image.SetPicture(gfx::Bitmap(4, 3, 0x123456));
    image.Repaint();
    const QImage shot = W(window).grab().toImage();
    // The 4 by 3 picture fills x 0 to 3 and y 50 to 52, so this is its last pixel. The next two
    // checks look one pixel to the right and one below, where a stretched picture would show.
    EXPECT_EQ(shot.pixel(3, 52) & 0xFFFFFF, 0x123456u);
    EXPECT_NE(shot.pixel(4, 52) & 0xFFFFFF, 0x123456u);
    EXPECT_NE(shot.pixel(3, 53) & 0xFFFFFF, 0x123456u);
}

TEST_F(UiPaintTest, RepaintLaterWaitsForTheEventLoopAndRepaintNowDoesNot) {
    ui::PaintBox box(&window);
    box.SetBounds(gfx::Rect::FromSize(0, 50, 20, 20));
    // Gets rid of paints left over from showing and placing the box, before the counting handler
    // is set.
    uitest::Flush();
    int paints = 0;
    box.OnPaint = [&](ui::PaintBox&, ui::TextCanvas& canvas) {
        ++paints;
        canvas.SetBrushColor(gfx::RGB(0, 255, 0));
        canvas.FillRect(box.ClientRect());
    };
    box.Invalidate();
    // Invalidate only asks for a paint; the handler must not have run until the events are
    // flushed.
    EXPECT_EQ(paints, 0);
    uitest::Flush();
    EXPECT_EQ(paints, 1);
    box.Repaint();
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(W(window).grab().toImage().pixel(10, 60) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(UiPaintTest, DrawingOnAPaintBoxOutsidePaintingStaysAfterExposure) {
    ui::PaintBox box(&window);
    box.SetBounds(gfx::Rect::FromSize(0, 50, 20, 20));
    box.Repaint();
    box.Canvas().SetBrushColor(gfx::RGB(255, 0, 0));
    box.Canvas().FillRect({0, 0, 5, 5});
    // The box has no paint handler, so after this forced paint the red can come only from what the
    // box kept.
    box.Invalidate();
    uitest::Flush();
    EXPECT_EQ(W(window).grab().toImage().pixel(2, 52) & 0xFFFFFF, 0xFF0000u);
}

// At one device pixel per skin pixel the surface is all there is: its text is shown as drawn
// and nothing is kept to draw it again.
TEST_F(UiPaintTest, TextOnACustomControlShowsExactlyItsSurfaceAtOnePixelPerPixel) {
    class Lettered : public ui::CustomControl {
    public:
        using ui::CustomControl::CustomControl;
        int Runs() const { return ShownTextLayer()->Count(); }

    protected:
        void Paint(ui::TextCanvas& canvas) override {
            canvas.SetBrushColor(gfx::RGB(30, 30, 40));
            canvas.FillRect(ClientRect());
            canvas.SetFont(ui::Font::Pixels("DejaVu Sans", 14));
            canvas.SetTextColor(gfx::RGB(255, 255, 255));
            // Leaves the filled background showing between the letters.
            canvas.SetTextTransparent(true);
            canvas.TextOut(2, 1, "Quib Жжёт");
            canvas.TextInRect({2, 16, 90, 30}, "&Открыть", {.clip = true});
        }
    };
    Lettered control(&window);
    control.SetBounds(gfx::Rect::FromSize(0, 50, 90, 30));
    control.Repaint();
    const QImage shot = W(window).grab().toImage();
    // An assertion ends the test at the first pixel that differs, rather than reporting up to 2700
    // of them.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 90; ++x)
            ASSERT_EQ(shot.pixel(x, 50 + y) & 0xFFFFFF, control.Surface().At(x, y))
                << x << "," << y;
    EXPECT_EQ(control.Runs(), 0);
}

// A plain-filled control shows its colour without a surface of its own, and once something
// draws on it shows that drawing over the colour.
TEST_F(UiPaintTest, PlainFilledControlShowsItsColourUntilDrawnOn) {
    class Plain : public ui::CustomControl {
    public:
        using ui::CustomControl::CustomControl;
        // Opens the base class's bitmap to the test; null means that the control holds no surface.
        bool KeepsSurface() const { return ShownBitmap() != nullptr; }
    };
    Plain control(&window);
    control.SetPlainFill(true);
    control.SetColor(gfx::RGB(0x12, 0x34, 0x56));
    control.SetBounds(gfx::Rect::FromSize(0, 50, 40, 20));
    control.Repaint();
    // The control's last pixel, which shows that the colour reaches the far corner.
    EXPECT_EQ(W(window).grab().toImage().pixel(39, 69) & 0xFFFFFF, 0x123456u);
    EXPECT_FALSE(control.KeepsSurface());

    control.SetColor(gfx::RGB(0xAB, 0xCD, 0xEF));
    // No Repaint this time: the change of colour has to ask for the new paint by itself.
    uitest::Flush();
    EXPECT_EQ(W(window).grab().toImage().pixel(5, 55) & 0xFFFFFF, 0xABCDEFu);

    control.DrawNow([](ui::TextCanvas& canvas) {
        canvas.SetBrushColor(gfx::RGB(255, 0, 0));
        canvas.FillRect({0, 0, 5, 5});
    });
    const QImage shot = W(window).grab().toImage();
    EXPECT_EQ(shot.pixel(2, 52) & 0xFFFFFF, 0xFF0000u);
    // Outside the 5 by 5 square the plain colour must still show, so the new surface has to start
    // out filled with it.
    EXPECT_EQ(shot.pixel(20, 60) & 0xFFFFFF, 0xABCDEFu);
    EXPECT_TRUE(control.KeepsSurface());
}

} // namespace
