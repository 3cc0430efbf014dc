/*
 * Draws text into small bitmaps and checks the pixels themselves, so the tests hold for whichever
 * font the machine supplies. Expected positions come from the canvas's own measurements or from a
 * second bitmap drawn in a simpler way, not from stored pictures. A canvas writes into the bitmap
 * it was made with, and the tests read that bitmap directly after drawing. The strip tests draw
 * the same text by both routes over a varied background and compare the results.
 */
#include "UiTestSupport.h"

#include "platform/ui/QtConvert.h"
#include "platform/ui/TextCanvas.h"
#include "platform/ui/TextStrip.h"

#include <QFontMetrics>

namespace {

// Black paper under the fixture's white text: a pixel other than 0 is ink.
constexpr gfx::Pixel kPaper = 0x000000;

// The bounding box of the pixels that differ from the paper; empty when there are none.
gfx::Rect InkBox(const gfx::Bitmap& b, gfx::Pixel paper = kPaper) {
    // The box starts inside out, with left and top at the far edges and right and bottom at 0, so
    // the first ink pixel sets all four sides. Right and bottom are exclusive: a single pixel at
    // 3,4 gives {3, 4, 4, 5}.
    gfx::Rect box{b.Width(), b.Height(), 0, 0};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.At(x, y) != paper)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    return box.Empty() ? gfx::Rect{} : box;
}

class UiTextCanvasTest : public testing::Test {
protected:
    UiTextCanvasTest() {
        canvas.SetFont(ui::Font::Pixels("Tahoma", 12, 700));
        canvas.SetTextColor(gfx::RGB(255, 255, 255));
        canvas.SetTextTransparent(true);
    }
    gfx::Bitmap paper{200, 40, kPaper};
    // Draws into `paper`, which is declared before it so that it exists first and is destroyed
    // last.
    ui::TextCanvas canvas{paper};
};

TEST_F(UiTextCanvasTest, TextLandsInsideItsExtentInTheTextColour) {
    canvas.TextOut(10, 5, "Quib - Media Player");
    const ui::TextExtent extent = canvas.Extent("Quib - Media Player");
    const gfx::Rect ink = InkBox(paper);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, 10);
    // One column of slack, because the ink of the last glyph may reach a little past the advance
    // width.
    EXPECT_LE(ink.right, 10 + extent.width + 1);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + extent.height);
    // Smoothed edges give shades of grey, so one fully white pixel is needed to show that the text
    // colour itself arrived.
    bool sawWhite = false;
    for (gfx::Pixel p : paper.Pixels())
        sawWhite |= p == 0xFFFFFF;
    EXPECT_TRUE(sawWhite);
}

TEST_F(UiTextCanvasTest, OpaqueTextFillsItsCellWithTheBrushTransparentTextDoesNot) {
    canvas.SetTextTransparent(false);
    canvas.SetBrushColor(gfx::RGB(0, 0, 255));
    canvas.TextOut(0, 0, "ab");
    const ui::TextExtent extent = canvas.Extent("ab");
    EXPECT_EQ(paper.At(0, 0), 0x0000FFu);
    // This is the last pixel inside the cell, and the next check takes the first column beyond it.
    // Together they fix the filled width at exactly the extent.
    EXPECT_EQ(paper.At(extent.width - 1, extent.height - 1), 0x0000FFu);
    EXPECT_EQ(paper.At(extent.width, 0), kPaper);

    gfx::Bitmap other(50, 20, 0x00FF00);
    ui::TextCanvas transparent(other);
    transparent.SetTextTransparent(true);
    transparent.TextOut(0, 0, "ab");
    EXPECT_EQ(other.At(0, 0), 0x00FF00u);
}

TEST_F(UiTextCanvasTest, CellHeightInPixelsAndAverageWidthAreKept) {
    // The requested 12 pixels are an upper limit for the cell; the face that is found may come out
    // up to two pixels lower.
    EXPECT_LE(canvas.TextHeight("W"), 12);
    EXPECT_GE(canvas.TextHeight("W"), 10);
    ui::Font narrow = ui::Font::Pixels("Tahoma", 12, 700);
    narrow.averageWidth = 4;
    ui::Font wide = narrow;
    wide.averageWidth = 8;
    canvas.SetFont(narrow);
    const int narrowWidth = canvas.TextWidth("abcdefghij");
    canvas.SetFont(wide);
    // The average width doubles from 4 to 8, but the text need only grow by more than half, which
    // leaves room for rounding: 40 pixels would have to become at least 61.
    EXPECT_GT(canvas.TextWidth("abcdefghij"), narrowWidth * 3 / 2);
}

TEST_F(UiTextCanvasTest, MissingWindowsFacesFallBackToAFaceWithCyrillic) {
    for (const char* face : {"Tahoma", "MS Sans Serif"}) {
        // The question is put to the converted font, so where the named face is missing it is the
        // substitute that must contain both letters.
        const QFontMetrics metrics(ui::ToQFont(ui::Font::Points(face, 8)));
        EXPECT_TRUE(metrics.inFontUcs4(0x0416)) << face; // Ж
        EXPECT_TRUE(metrics.inFontUcs4(0x044F)) << face; // я
    }
    canvas.TextOut(0, 0, "Открыть файлы");
    EXPECT_FALSE(InkBox(paper).Empty());
}

TEST_F(UiTextCanvasTest, TooLongLineEndsInAnEllipsisThatFitsTheRectangle) {
    const gfx::Rect r{10, 0, 70, 40};
    canvas.TextInRect(r, "Автовыключение компьютера");
    const gfx::Rect ink = InkBox(paper);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, r.left);
    EXPECT_LE(ink.right, r.right);

    // "..." at the end: the last three glyph columns of ink are dots, low in the cell.
    gfx::Bitmap dots(200, 40, kPaper);
    ui::TextCanvas dotCanvas(dots);
    dotCanvas.SetFont(canvas.Font());
    dotCanvas.SetTextColor(gfx::RGB(255, 255, 255));
    dotCanvas.SetTextTransparent(true);
    const int dotsWidth = dotCanvas.TextWidth("...");
    // Covers the last dotsWidth - 1 columns of ink. With ink ending at 68 and dots 12 wide, these
    // are columns 57 to 67.
    const gfx::Rect tail{ink.right - dotsWidth + 1, 0, ink.right, 40};
    // This is the top row of the centred text cell. For a cell 12 high it is (40 - 12) / 2 = 14,
    // so rows 0 to 19 must be blank above the dots, where a letter cut off short would leave ink.
    const int centre = r.top + (r.Height() - canvas.TextHeight("W")) / 2;
    for (int y = 0; y < centre + canvas.TextHeight("W") / 2; ++y)
        for (int x = tail.left; x < tail.right; ++x)
            EXPECT_EQ(paper.At(x, y), kPaper) << "ink above the dots at " << x << "," << y;
}

TEST_F(UiTextCanvasTest, LineThatFitsIsLeftAlignedAndVerticallyCentred) {
    canvas.TextInRect({20, 0, 200, 40}, "Files");
    gfx::Bitmap plain(200, 40, kPaper);
    ui::TextCanvas plainCanvas(plain);
    plainCanvas.SetFont(canvas.Font());
    plainCanvas.SetTextColor(gfx::RGB(255, 255, 255));
    plainCanvas.SetTextTransparent(true);
    plainCanvas.TextOut(20, (40 - plainCanvas.TextHeight("Files")) / 2, "Files");
    // The whole bitmaps are compared, so a shift of a single pixel in either direction fails.
    EXPECT_EQ(paper, plain);
}

TEST_F(UiTextCanvasTest, AmpersandUnderlinesTheNextLetterAndADoubledOneIsKept) {
    canvas.TextInRect({0, 0, 200, 40}, "&File");
    gfx::Bitmap plain(200, 40, kPaper);
    ui::TextCanvas plainCanvas(plain);
    plainCanvas.SetFont(canvas.Font());
    plainCanvas.SetTextColor(gfx::RGB(255, 255, 255));
    plainCanvas.SetTextTransparent(true);
    plainCanvas.TextInRect({0, 0, 200, 40}, "File", {.prefix = false});
    // Gathers the pixels in which the two pictures differ, starting inside out as InkBox does. The
    // letters are the same in both, so only the underline should remain.
    gfx::Rect extra{200, 40, 0, 0};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (paper.At(x, y) != plain.At(x, y))
                extra = {std::min(extra.left, x), std::min(extra.top, y),
                         std::max(extra.right, x + 1), std::max(extra.bottom, y + 1)};
    ASSERT_FALSE(extra.Empty()) << "no underline";
    // If the ampersand were drawn or took up space, the letters after it would shift and the
    // difference would reach far beyond the F.
    EXPECT_LE(extra.right, plainCanvas.TextWidth("F"));
    EXPECT_LE(extra.Height(), 2);

    gfx::Bitmap doubled(200, 40, kPaper);
    ui::TextCanvas doubledCanvas(doubled);
    doubledCanvas.SetFont(canvas.Font());
    doubledCanvas.SetTextColor(gfx::RGB(255, 255, 255));
    doubledCanvas.SetTextTransparent(true);
    doubledCanvas.TextInRect({0, 0, 200, 40}, "A&&B");
    // The bitmap still holds "File" from above and must be wiped before it serves as the second
    // reference.
    plain.Fill(kPaper);
    plainCanvas.TextInRect({0, 0, 200, 40}, "A&B", {.prefix = false});
    EXPECT_EQ(doubled, plain);
}

// A background of every shade, so that each coverage value meets a different colour.
gfx::Bitmap Stripes(int width, int height) {
    // Each channel steps by an odd amount modulo 256, so along a row no shade of it repeats within
    // 256 columns: red at x = 7 is 259 % 256 = 3. The result depends only on the size, so two
    // calls with the same size give equal pictures.
    gfx::Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.Set(x, y,
                  static_cast<gfx::Pixel>((x * 37 + y * 11) % 256) << 16 |
                      static_cast<gfx::Pixel>((x * 5 + y * 53) % 256) << 8 |
                      static_cast<gfx::Pixel>((x * 97) % 256));
    return b;
}

// The same picture but for pixels off by one in a channel: where two letters' edges overlap,
// TextOut blends twice and a strip once with their joint coverage. Those pixels are few.
testing::AssertionResult WithinAStep(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    // Must come first, because the loops below use the size of `a` to read from both bitmaps.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return testing::AssertionFailure() << "sizes differ";
    int off = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            if (a.At(x, y) == b.At(x, y))
                continue;
            ++off;
            // Compares the four bytes of a pixel one at a time. The casts to int matter, since an
            // unsigned difference would wrap round instead of going negative.
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(static_cast<int>((a.At(x, y) >> shift) & 0xFF) -
                             static_cast<int>((b.At(x, y) >> shift) & 0xFF)) > 1)
                    return testing::AssertionFailure()
                           << "pixel " << x << "," << y << ": " << std::hex << a.At(x, y) << " vs "
                           << b.At(x, y);
        }
    // At most one pixel in a hundred may be off: in a 200 by 20 picture 40 are accepted and 41
    // fail.
    if (off * 100 > a.Width() * a.Height())
        return testing::AssertionFailure() << off << " pixels off by a step";
    return testing::AssertionSuccess();
}

TEST(UiTextStrip, PutsTheSamePixelsAsTextOutWhereverItLands) {
    struct Case {
        const char* text;
        ui::Font font;
        gfx::Color colour;
        bool transparent;
        int x, y;
    };
    const Case cases[] = {
        {"Quib - Media Player", ui::Font::Pixels("Tahoma", 12, 700), gfx::RGB(255, 255, 255), true,
         3, 0},
        {"Артист - Песня (3:05)", ui::Font::Pixels("Tahoma", 12, 700), gfx::RGB(255, 255, 255),
         true, 17, 1},
        {"Wide WWW and italic",
         [] {
             ui::Font f = ui::Font::Pixels("Tahoma", 14, 400);
             f.italic = true;
             return f;
         }(),
         gfx::RGB(200, 40, 90), true, 5, 4},
        {"opaque cell", ui::Font::Pixels("Tahoma", 12, 400), gfx::RGB(0, 0, 0), false, 20, 3},
        {"cut at the left edge", ui::Font::Pixels("Tahoma", 12, 700), gfx::RGB(255, 255, 255), true,
         -37, 0},
        {"cut at the right and the bottom", ui::Font::Pixels("Tahoma", 12, 700),
         gfx::RGB(255, 255, 0), true, 150, 10},
    };
    for (const Case& c : cases) {
        gfx::Bitmap byText = Stripes(200, 20);
        gfx::Bitmap byStrip = Stripes(200, 20);
        ui::TextCanvas textCanvas(byText);
        ui::TextCanvas stripCanvas(byStrip);
        for (ui::TextCanvas* canvas : {&textCanvas, &stripCanvas}) {
            canvas->SetFont(c.font);
            canvas->SetTextColor(c.colour);
            canvas->SetBrushColor(gfx::RGB(10, 120, 250));
            canvas->SetTextTransparent(c.transparent);
        }
        textCanvas.TextOut(c.x, c.y, c.text);
        // The strip is made from the text and font alone. Colour, brush and transparency come from
        // the canvas it is drawn on, which is why both canvases were given the same settings.
        const ui::TextStrip strip = ui::TextStrip::Render(c.text, c.font);
        EXPECT_EQ(strip.Advance(), textCanvas.TextWidth(c.text)) << c.text;
        EXPECT_EQ(strip.CellHeight(), textCanvas.TextHeight(c.text)) << c.text;
        stripCanvas.DrawStrip(c.x, c.y, strip);
        // Drawn before the comparison below, so any pixel it left behind would count as a
        // difference.
        stripCanvas.DrawStrip(c.x, c.y - 400, strip); // far off the target: nothing
        // Without this the comparison would also pass if neither route had drawn anything.
        EXPECT_NE(byText, Stripes(200, 20)) << c.text;
        EXPECT_TRUE(WithinAStep(byStrip, byText)) << c.text;
    }
}

TEST(UiTextStrip, AnEmptyTextDrawsNothing) {
    const ui::TextStrip strip = ui::TextStrip::Render("", ui::DefaultFont());
    EXPECT_TRUE(strip.Empty());
    // A fill other than 0 would also reveal a draw that cleared the paper.
    gfx::Bitmap paper(10, 10, 7);
    ui::TextCanvas canvas(paper);
    canvas.DrawStrip(0, 0, strip);
    EXPECT_EQ(paper, gfx::Bitmap(10, 10, 7));
}

TEST(UiTextCanvasEdges, EmptyTargetsAndEmptyTextsDrawNothing) {
    // A bitmap without pixels: the two draws pass simply by returning.
    gfx::Bitmap empty;
    ui::TextCanvas canvas(empty);
    canvas.TextOut(0, 0, "x");
    canvas.TextInRect({0, 0, 10, 10}, "x");
    gfx::Bitmap small(4, 4, 7);
    ui::TextCanvas smallCanvas(small);
    smallCanvas.TextOut(-50, -50, "far away");
    EXPECT_EQ(small, gfx::Bitmap(4, 4, 7));
    EXPECT_EQ(smallCanvas.TextWidth(""), 0);
}

} // namespace
