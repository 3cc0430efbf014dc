#include "UiTestSupport.h"

#include "platform/ui/QtConvert.h"
#include "platform/ui/TextCanvas.h"

#include <QFontMetrics>

namespace {

constexpr gfx::Pixel kPaper = 0x000000;

// The bounding box of the pixels that differ from the paper; empty when there are none.
gfx::Rect InkBox(const gfx::Bitmap& b, gfx::Pixel paper = kPaper) {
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
    ui::TextCanvas canvas{paper};
};

TEST_F(UiTextCanvasTest, TextLandsInsideItsExtentInTheTextColour) {
    canvas.TextOut(10, 5, "Quib - Media Player");
    const ui::TextExtent extent = canvas.Extent("Quib - Media Player");
    const gfx::Rect ink = InkBox(paper);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + extent.width + 1);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + extent.height);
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
    EXPECT_EQ(paper.At(extent.width - 1, extent.height - 1), 0x0000FFu);
    EXPECT_EQ(paper.At(extent.width, 0), kPaper);

    gfx::Bitmap other(50, 20, 0x00FF00);
    ui::TextCanvas transparent(other);
    transparent.SetTextTransparent(true);
    transparent.TextOut(0, 0, "ab");
    EXPECT_EQ(other.At(0, 0), 0x00FF00u);
}

TEST_F(UiTextCanvasTest, CellHeightInPixelsAndAverageWidthAreKept) {
    EXPECT_LE(canvas.TextHeight("W"), 12);
    EXPECT_GE(canvas.TextHeight("W"), 10);
    ui::Font narrow = ui::Font::Pixels("Tahoma", 12, 700);
    narrow.averageWidth = 4;
    ui::Font wide = narrow;
    wide.averageWidth = 8;
    canvas.SetFont(narrow);
    const int narrowWidth = canvas.TextWidth("abcdefghij");
    canvas.SetFont(wide);
    EXPECT_GT(canvas.TextWidth("abcdefghij"), narrowWidth * 3 / 2);
}

TEST_F(UiTextCanvasTest, MissingWindowsFacesFallBackToAFaceWithCyrillic) {
    for (const char* face : {"Tahoma", "MS Sans Serif"}) {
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
    const gfx::Rect tail{ink.right - dotsWidth + 1, 0, ink.right, 40};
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
    gfx::Rect extra{200, 40, 0, 0};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (paper.At(x, y) != plain.At(x, y))
                extra = {std::min(extra.left, x), std::min(extra.top, y),
                         std::max(extra.right, x + 1), std::max(extra.bottom, y + 1)};
    ASSERT_FALSE(extra.Empty()) << "no underline";
    EXPECT_LE(extra.right, plainCanvas.TextWidth("F"));
    EXPECT_LE(extra.Height(), 2);

    gfx::Bitmap doubled(200, 40, kPaper);
    ui::TextCanvas doubledCanvas(doubled);
    doubledCanvas.SetFont(canvas.Font());
    doubledCanvas.SetTextColor(gfx::RGB(255, 255, 255));
    doubledCanvas.SetTextTransparent(true);
    doubledCanvas.TextInRect({0, 0, 200, 40}, "A&&B");
    plain.Fill(kPaper);
    plainCanvas.TextInRect({0, 0, 200, 40}, "A&B", {.prefix = false});
    EXPECT_EQ(doubled, plain);
}

TEST(UiTextCanvasEdges, EmptyTargetsAndEmptyTextsDrawNothing) {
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
