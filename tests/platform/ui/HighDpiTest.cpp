/*
 * Checks that at a scale factor of 2 skin pictures are enlarged into whole blocks while text is
 * drawn at the finer device resolution. The tests compare two images: a control's Surface(), in
 * skin pixels, and a grab of its window, where skin pixel (x, y) covers device pixels 2x..2x+1 and
 * 2y..2y+1. Lettered supplies text over stripes, and the helpers measure a grab by counting split
 * blocks, matching enlarged pictures or finding the bright pixels of the letters. Tests on text
 * also count the runs that the text layer keeps.
 */
#include "UiTestSupport.h"

#include "platform/gfx/KeyShape.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MenuWidget.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/TextStrip.h"

#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace {

using uitest::App;
using uitest::At;
using uitest::W;

// White, so that letters pass the IsInk threshold, which the stripes stay far below.
constexpr gfx::Color kInk = gfx::RGB(255, 255, 255);

// A skin picture under the text: columns of two greys, so that enlarged skin pixels show.
gfx::Color StripeAt(int x) {
    // Neighbouring columns differ, so a block that mixes two of them is noticed. The brightest
    // channel is 70, so a bare stripe is never taken for ink.
    return x % 2 ? gfx::RGB(40, 40, 48) : gfx::RGB(70, 60, 60);
}

void PaintStripes(ui::TextCanvas& canvas, int width, int height) {
    for (int x = 0; x < width; ++x) {
        canvas.SetBrushColor(StripeAt(x));
        // The right edge is exclusive: {x, 0, x + 1, height} fills one column.
        canvas.FillRect({x, 0, x + 1, height});
    }
}

// Draws one text over the stripes, either by TextOut or from a strip. Tests change the public
// fields and then call Repaint().
class Lettered : public ui::CustomControl {
public:
    explicit Lettered(ui::Control* parent)
        : ui::CustomControl(parent) {}
    int Runs() const { return ShownTextLayer()->Count(); }
    int x = 3;
    std::string text = "Quib Жжёт";
    // Drawn from a strip rendered once, as the marquee does, instead of by TextOut.
    bool byStrip = false;

protected:
    void Paint(ui::TextCanvas& canvas) override {
        PaintStripes(canvas, Width(), Height());
        canvas.SetFont(ui::Font::Pixels("DejaVu Sans", 18));
        canvas.SetTextColor(kInk);
        canvas.SetTextTransparent(true);
        if (!byStrip) {
            canvas.TextOut(x, 2, text);
            return;
        }
        // The strip is kept while the text stays the same, so moving x does not render it again.
        // Comparing the text alone is enough because Paint always sets the same font.
        if (strip_.Text() != text)
            strip_ = ui::TextStrip::Render(text, canvas.Font());
        canvas.DrawStrip(x, 2, strip_);
    }

private:
    ui::TextStrip strip_;
};

// The skin pixels of shot (a grab at two device pixels per skin pixel) whose 2 x 2 device
// block is not one colour: every one of them is detail finer than the skin's pixels.
int SplitBlocks(const QImage& shot, QRect skinArea) {
    // QRect's bottom() and right() are inclusive, hence <=. The area is in skin pixels of the
    // whole grab, so callers first shift a control's rectangle by its place in the window.
    int split = 0;
    for (int y = skinArea.top(); y <= skinArea.bottom(); ++y)
        for (int x = skinArea.left(); x <= skinArea.right(); ++x) {
            const QRgb first = shot.pixel(2 * x, 2 * y);
            if (shot.pixel(2 * x + 1, 2 * y) != first || shot.pixel(2 * x, 2 * y + 1) != first ||
                shot.pixel(2 * x + 1, 2 * y + 1) != first)
                ++split;
        }
    return split;
}

// Whether shot shows picture (at offset at) enlarged pixel by pixel and nothing else.
bool ShowsEnlarged(const QImage& shot, const gfx::Bitmap& picture, QPoint at) {
    // Goes through device pixels and halves them to find the source: x = 4 and x = 5 both have to
    // show picture column 2. The mask drops the alpha byte of the grab before comparing.
    for (int y = 0; y < 2 * picture.Height(); ++y)
        for (int x = 0; x < 2 * picture.Width(); ++x)
            if ((shot.pixel(2 * at.x() + x, 2 * at.y() + y) & 0xFFFFFF) != picture.At(x / 2, y / 2))
                return false;
    return true;
}

bool IsInk(QRgb p) {
    // All three channels must be bright, so the faint edge pixels of smoothed letters are left
    // out.
    return qRed(p) > 160 && qGreen(p) > 160 && qBlue(p) > 160;
}

QRect InkOf(const gfx::Bitmap& b) {
    // Starts as a null rectangle, and uniting that with a pixel gives just the pixel. Without any
    // ink the result stays empty, which callers assert against before using it.
    QRect ink;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (IsInk(b.At(x, y)))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The program runs with QT_SCALE_FACTOR=2: a screen of twice the density.
TEST(UiHighDpi, SkinPixelsBecomeWholeBlocksAndMousePositionsStayInSkinPixels) {
    // The device coordinates below are worked out for a factor of 2, so any other factor ends the
    // test here.
    ASSERT_EQ(App().ScaleFactor(), 2);
    ui::Window window;
    window.SetBounds(gfx::Rect::FromSize(10, 10, 20, 10));
    ui::ImageControl image(&window);
    image.SetBounds(gfx::Rect::FromSize(2, 1, 4, 2));
    gfx::Bitmap picture(4, 2, 0xFF0000);
    picture.Set(1, 0, 0x0000FF);
    image.SetPicture(std::move(picture));
    gfx::Point pressed{-1, -1};
    image.OnMouseDown = [&](ui::Control&, const ui::MouseEvent& e) { pressed = e.pos; };
    uitest::ShowAndWait(window);

    const QImage shot = W(window).grab().toImage();
    ASSERT_EQ(shot.width(), 40);
    // Skin pixel (1, 0) of the picture lies at window pixel (3, 1): device pixels 6..7, 2..3.
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            EXPECT_EQ(shot.pixel(6 + dx, 2 + dy) & 0xFFFFFF, 0x0000FFu);
            EXPECT_EQ(shot.pixel(4 + dx, 2 + dy) & 0xFFFFFF, 0xFF0000u);
        }
    // Device column 8 is window pixel 4, picture column 2: the blue block is two device pixels
    // wide and no more.
    EXPECT_EQ(shot.pixel(8, 2) & 0xFFFFFF, 0xFF0000u);

    uitest::Press(image, At(3, 1), Qt::LeftButton);
    uitest::Release(image, At(3, 1), Qt::LeftButton);
    // The position comes back as it was sent, not doubled to (6, 2).
    EXPECT_EQ(pressed, (gfx::Point{3, 1}));
}

TEST(UiHighDpi, ShapeIsInSkinPixels) {
    gfx::Bitmap face(4, 2, 0x808080);
    face.Set(0, 0, 0xFF00FF);
    ui::Window window;
    window.SetClientSize(4, 2);
    // Only pixel (0, 0) has the key colour, so the shape is the 4 x 2 face with one corner
    // missing.
    window.SetShape(gfx::KeyShape::Of(face, gfx::RGB(255, 0, 255)));
    uitest::ShowAndWait(window);
    const QRegion mask = W(window).windowHandle()->mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    // This point tells the units apart: in device pixels (1, 0) would still belong to the hole,
    // which would cover 0..1 in both directions.
    EXPECT_TRUE(mask.contains(QPoint(1, 0)));
    EXPECT_TRUE(mask.contains(QPoint(3, 1)));
}

TEST(UiHighDpi, TextIsDrawnAtTheDevicesResolutionOverTheEnlargedSkin) {
    ui::Window window;
    window.SetBounds(gfx::Rect::FromSize(10, 10, 140, 30));
    Lettered control(&window);
    control.SetBounds(gfx::Rect::FromSize(4, 2, 130, 26));
    uitest::ShowAndWait(window);
    const QImage shot = W(window).grab().toImage();
    ASSERT_EQ(shot.width(), 280);

    // The surface itself is drawn as on any screen: the same pixels as a canvas without a layer.
    gfx::Bitmap plain(130, 26);
    // These calls have to repeat Lettered::Paint with its default x of 3, because the two bitmaps
    // are compared whole.
    ui::TextCanvas canvas(plain);
    PaintStripes(canvas, 130, 26);
    canvas.SetFont(ui::Font::Pixels("DejaVu Sans", 18));
    canvas.SetTextColor(kInk);
    canvas.SetTextTransparent(true);
    canvas.TextOut(3, 2, control.text);
    EXPECT_EQ(control.Surface(), plain);

    const QRect ink = InkOf(plain);
    ASSERT_FALSE(ink.isEmpty());
    // The control sits at (4, 2) in the window, so its own coordinates are shifted by that much to
    // address the grab.
    const QRect inWindow = ink.translated(4, 2);
    // Letters merely enlarged would give no split blocks at all; real device detail gives them
    // along the outlines, more than two for each column of ink.
    EXPECT_GT(SplitBlocks(shot, inWindow), ink.width() * 2) << "the letters are enlarged";
    // The letters stand where the surface has them, about as heavy.
    int deviceInk = 0;
    for (int y = 2 * 2; y < 2 * (2 + 26); ++y)
        for (int x = 2 * 4; x < 2 * (4 + 130); ++x)
            if (IsInk(shot.pixel(x, y))) {
                // Halving leads back to window pixels. One skin pixel of tolerance is allowed
                // because finer outlines need not end on the same pixel.
                ++deviceInk;
                EXPECT_TRUE(inWindow.adjusted(-1, -1, 1, 1).contains(x / 2, y / 2))
                    << x << "," << y;
            }
    int skinInk = 0;
    for (gfx::Pixel p : plain.Pixels())
        skinInk += IsInk(p) ? 1 : 0;
    // One skin pixel is four device pixels, and the weight may lie between 60 and 160 percent of
    // that: 100 ink pixels allow more than 240 and fewer than 640.
    EXPECT_GT(deviceInk, skinInk * 4 * 6 / 10);
    EXPECT_LT(deviceInk, skinInk * 4 * 16 / 10);
    // The stripes stay whole skin pixels, also between the letters.
    const QRect left(4, 2, ink.left() - 1, 26);
    // The strip ends one column short of the ink, since smoothing may tint the column beside a
    // letter. With ink starting at column 5 it covers control columns 0 to 3.
    EXPECT_EQ(SplitBlocks(shot, left), 0);
    // Between the letters, a skin pixel at least a pixel away from any the text touched
    // shows its own colour as a whole block.
    const auto untouched = [&](int x, int y) {
        // Looks at the pixel and its eight neighbours in the unlayered drawing. One that differs
        // from its stripe colour was touched by text.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (plain.At(x + dx, y + dy) != gfx::ToPixel(StripeAt(x + dx)))
                    return false;
        return true;
    };
    int between = 0;
    int whole = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            if (untouched(x, y)) {
                ++between;
                // Compares one 2 x 2 device block with a bitmap of a single pixel; the bool adds 0
                // or 1 to the count.
                whole += ShowsEnlarged(shot.copy(2 * (x + 4), 2 * (y + 2), 2, 2),
                                       gfx::Bitmap(1, 1, plain.At(x, y)), QPoint(0, 0));
            }
    // Without this minimum the ratio below could pass on almost no pixels. The ratio is kept in
    // integers: of 200 pixels at least 194 must be whole.
    EXPECT_GT(between, 50);
    EXPECT_GE(whole * 100, between * 97);
}

TEST(UiHighDpi, ALineDrawnFromAStripIsDrawnAtTheDevicesResolutionToo) {
    ui::Window window;
    window.SetBounds(gfx::Rect::FromSize(10, 10, 140, 30));
    Lettered control(&window);
    control.byStrip = true;
    control.SetBounds(gfx::Rect::FromSize(4, 2, 130, 26));
    uitest::ShowAndWait(window);
    // x runs from 3 to -1, so the strip ends up partly beyond the left edge. Each repaint must
    // replace the previous run instead of adding one.
    for (int step = 0; step < 5; ++step) {
        control.x = 3 - step;
        control.Repaint();
        ASSERT_EQ(control.Runs(), 1) << step;
    }
    const QImage shot = W(window).grab().toImage();
    const QRect ink = InkOf(control.Surface());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(SplitBlocks(shot, ink.translated(4, 2)), ink.width() * 2)
        << "the letters are enlarged";
}

TEST(UiHighDpi, TextCoveredByLaterDrawingIsNotDrawnAgain) {
    struct Case {
        const char* name;
        gfx::Rect cover; // in the control's pixels
    };
    // Even a single covered pixel removes the whole run. The window then has to show the surface
    // enlarged, letters included, because text redrawn on top would cover the later drawing.
    for (const Case& c :
         {Case{"all of it", {0, 0, 130, 26}}, Case{"its right half", {50, 0, 130, 26}},
          Case{"one pixel", {20, 12, 21, 13}}}) {
        SCOPED_TRACE(c.name);
        ui::Window window;
        window.SetBounds(gfx::Rect::FromSize(10, 10, 140, 30));
        Lettered control(&window);
        control.SetBounds(gfx::Rect::FromSize(4, 2, 130, 26));
        uitest::ShowAndWait(window);
        ASSERT_EQ(control.Runs(), 1);
        // Draws outside Paint, so the text is not drawn again after the cover.
        control.DrawNow([&](ui::TextCanvas& canvas) {
            canvas.SetBrushColor(gfx::RGB(200, 0, 0));
            canvas.FillRect(c.cover);
        });
        uitest::Flush();
        const QImage shot = W(window).grab().toImage();
        EXPECT_TRUE(ShowsEnlarged(shot, control.Surface(), QPoint(4, 2)));
        EXPECT_EQ(control.Runs(), 0);
    }
}

// The now-playing line moves a pixel per step and is drawn anew each time.
TEST(UiHighDpi, TextDrawnAgainAndAgainKeepsOneRunPerText) {
    ui::Window window;
    window.SetBounds(gfx::Rect::FromSize(10, 10, 140, 30));
    Lettered control(&window);
    control.SetBounds(gfx::Rect::FromSize(4, 2, 130, 26));
    uitest::ShowAndWait(window);
    for (int step = 0; step < 40; ++step) {
        control.x = 3 - step;
        control.Repaint();
        ASSERT_EQ(control.Runs(), 1) << step;
    }
    control.text = "Q";
    // Small dots at changing places, for twice as many steps as the limit. The position repeats
    // only after 375 steps, so the count is kept down by the cap and not by redrawing one spot.
    for (int step = 0; step < 2 * ui::TextLayer::kMaxRuns; ++step) {
        control.DrawNow(
            [&](ui::TextCanvas& canvas) { canvas.TextOut(step % 125, 2 + step % 3, "."); });
        EXPECT_LE(control.Runs(), ui::TextLayer::kMaxRuns);
    }
}

TEST(UiHighDpi, ListRowsAndMenuEntriesAreDrawnAtTheDevicesResolution) {
    ui::Window window;
    window.SetBounds(gfx::Rect::FromSize(10, 10, 140, 60));
    ui::ListBox list(&window);
    list.SetBounds(gfx::Rect::FromSize(0, 0, 140, 60));
    list.SetFont(ui::Font::Pixels("DejaVu Sans", 14));
    list.AddItem("Первая строка");
    list.AddItem("Second row");
    uitest::ShowAndWait(window);
    EXPECT_GT(SplitBlocks(W(window).grab().toImage(), QRect(0, 0, 140, 32)), 100);

    ui::PopupMenu menu;
    menu.SetFont(ui::Font::Pixels("DejaVu Sans", 14));
    menu.Add("&Открыть файл");
    menu.Add("-");
    menu.Add("Quit");
    // The starting value of -1 makes both expectations fail if the callback never runs.
    int split = -1;
    int runs = -1;
    // Queued before Popup(), which does not return until the menu is closed; the callback measures
    // the open menu and then closes it.
    QTimer::singleShot(0, [&] {
        ui::MenuWidget& w = *menu.OpenWidget();
        const QImage shot = w.grab().toImage();
        split = SplitBlocks(shot, QRect(0, 0, w.width(), w.height()));
        runs = w.Text().Count();
        menu.CloseMenu();
    });
    menu.Popup({100, 100});
    EXPECT_GT(split, 100);
    // Two runs for three entries: the "-" entry has no text to draw.
    EXPECT_EQ(runs, 2);
}

} // namespace
