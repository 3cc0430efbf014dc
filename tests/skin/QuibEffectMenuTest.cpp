/*
 * Tests the painter that draws popup menu entries from a skin picture. Most cases call its
 * measuring and drawing directly on a bitmap; the last opens a real popup and lets the mouse
 * choose the entry. The picture has one solid colour per piece, so a single pixel tells which
 * piece was drawn, and captions are found by their pure white. Expected sizes are computed from
 * the painter's own font, because text metrics differ between machines.
 */
#include "skin/controls/SkinMenu.h"

#include "ControlTestSupport.h"
#include "platform/ui/MenuWidget.h"
#include "platform/ui/Timer.h"
#include "skin/controls/SkinMenuItem.h"
#include "skin/controls/SkinPopupMenu.h"

#include <gtest/gtest.h>

using namespace quib;
using namespace quibtest;

namespace {

constexpr gfx::Pixel kNormal = 0x101060, kLit = 0x601010, kLine = 0x10A010;

// "menu.bmp": both rows in one colour each, the separator piece in a third.
gfx::Bitmap MenuPicture() {
    gfx::Bitmap menu(80, 45, 0);
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 80; ++x)
            menu.Set(x, y, y < 20 ? kNormal : y < 40 ? kLit : kLine);
    return menu;
}

// The bottom row is excluded. The mask drops whatever lies above the 24 colour bits, and softened
// letter edges do not count because they are not full white.
bool ColumnHasWhite(const gfx::Bitmap& b, int x, int top, int bottom) {
    for (int y = top; y < bottom; ++y)
        if ((b.At(x, y) & 0xFFFFFF) == 0xFFFFFF)
            return true;
    return false;
}

class QuibEffectMenuTest : public testing::Test {
protected:
    // Called for its side effect: fonts and widgets need the application object, and most tests
    // here open no window that would bring it.
    void SetUp() override { App(); }

    TempDir dir;
};

} // namespace

TEST_F(QuibEffectMenuTest, AttachHooksEveryEntryAndMakesTheMenuOwnerDrawn) {
    SkinMenu painter(dir.Write("menu.bmp", MenuPicture()));
    SkinPopupMenu popup;
    popup.Add("Выход");
    popup.Add("-");
    painter.Attach(&popup, nullptr);
    EXPECT_TRUE(popup.OwnerDraw());
    for (const auto& item : popup.Items()) {
        EXPECT_TRUE(item->OnMeasureItem);
        EXPECT_TRUE(item->OnDrawItem);
    }
    SkinMenuItem lone("Файлы");
    EXPECT_EQ(lone.FPluginNumber, 0);
    // Either argument may be null, so a single entry can be hooked without a menu.
    painter.Attach(nullptr, &lone);
    EXPECT_TRUE(lone.OnDrawItem);
}

TEST_F(QuibEffectMenuTest, MeasuresFromTheMenuFont) {
    SkinMenu painter(dir.Write("menu.bmp", MenuPicture()));
    gfx::Bitmap scratch(10, 10);
    ui::TextCanvas canvas(scratch);
    canvas.SetFont(painter.FFont());
    // The height of "W" drives the expected heights: an entry is at least 18 high, and a separator
    // takes 11 instead of 5 once the letter is taller than 20.
    const int wHeight = canvas.TextHeight("W");
    const int textWidth = canvas.TextWidth("Открыть файлы");

    SkinMenuItem entry("Открыть файлы"), separator("-");
    int width = 0, height = 0;
    painter.MeasureItem(entry, canvas, width, height);
    EXPECT_EQ(width, textWidth + 54);
    EXPECT_EQ(height, std::max(wHeight, 18));
    painter.MeasureItem(separator, canvas, width, height);
    EXPECT_EQ(height, wHeight > 20 ? 11 : 5);
}

TEST_F(QuibEffectMenuTest, DrawsTheChosenRowAndAWhiteCaptionRightOfTheIconColumn) {
    SkinMenu painter(dir.Write("menu.bmp", MenuPicture()));
    SkinMenuItem entry("Выход");
    for (const bool selected : {false, true}) {
        gfx::Bitmap surface(120, 40, 0);
        ui::TextCanvas canvas(surface);
        // The entry is 18 high but the row picture is 20, so rows 18 and 19 are painted too, while
        // row 20 keeps the background.
        painter.DrawItem(entry, canvas, {0, 0, 120, 18}, selected);
        const gfx::Pixel row = selected ? kLit : kNormal;
        EXPECT_EQ(surface.At(0, 0), row);
        EXPECT_EQ(surface.At(119, 19), row) << "20 pixels high whatever the entry's height";
        EXPECT_EQ(surface.At(60, 20), 0u);
        for (int x = 0; x < 27; ++x) // 18 + 4 + 5
            EXPECT_FALSE(ColumnHasWhite(surface, x, 0, 18)) << "column " << x;
        bool inked = false;
        // Where the first letter starts inking depends on the font, so white anywhere in columns
        // 27 to 59 will do.
        for (int x = 27; x < 60; ++x)
            inked = inked || ColumnHasWhite(surface, x, 0, 18);
        EXPECT_TRUE(inked);
    }
}

TEST_F(QuibEffectMenuTest, CaptionsUnderlineTheLetterAfterAnAmpersandAndEndInAnEllipsis) {
    SkinMenu painter(dir.Write("menu.bmp", MenuPicture()));
    const auto drawn = [&](const char* caption, int width) {
        // The surface is wider than the entries drawn on it, so a caption running past the right
        // edge would show up here instead of being cut off by the bitmap.
        gfx::Bitmap surface(400, 20, 0);
        ui::TextCanvas canvas(surface);
        SkinMenuItem entry(caption);
        painter.DrawItem(entry, canvas, {0, 0, width, 18}, false);
        return surface;
    };
    const gfx::Bitmap plain = drawn("Файлы", 200), marked = drawn("&Файлы", 200);
    int underline = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool inkPlain = (plain.At(x, y) & 0xFFFFFF) == 0xFFFFFF;
            const bool inkMarked = (marked.At(x, y) & 0xFFFFFF) == 0xFFFFFF;
            // The ampersand must take up no room: white pixels of the plain caption have to be
            // white in the marked one as well, and the surplus is the underline.
            ASSERT_FALSE(inkPlain && !inkMarked) << "the letters stay where they were";
            underline += inkMarked && !inkPlain;
        }
    EXPECT_GT(underline, 0);

    // The caption is too long for 100 pixels. Its last white column has to fall between 81 and 99,
    // which fails both for an overflow and for a cut made too early.
    const gfx::Bitmap cut = drawn("Открыть папку со всеми файлами внутри", 100);
    int lastInk = -1;
    for (int x = 0; x < 400; ++x)
        if (ColumnHasWhite(cut, x, 0, 20))
            lastInk = x;
    EXPECT_LT(lastInk, 100) << "cut short to fit the entry";
    EXPECT_GT(lastInk, 80) << "and filled up to its end";
}

TEST_F(QuibEffectMenuTest, ASeparatorIsALineAcrossTheMiddle) {
    SkinMenu painter(dir.Write("menu.bmp", MenuPicture()));
    SkinMenuItem separator("-");
    gfx::Bitmap surface(120, 30, 0);
    ui::TextCanvas canvas(surface);
    // With an entry 5 high the line runs through row 2.
    painter.DrawItem(separator, canvas, {0, 0, 120, 5}, false);
    gfx::Bitmap scratch(10, 10);
    ui::TextCanvas measure(scratch);
    measure.SetFont(painter.FFont());
    // The icon column is as wide as the entry is high, at least 18, so the line starts at column
    // 27 unless the font is taller.
    const int left = std::max(measure.TextHeight("W"), 18) + 4 + 5;
    EXPECT_EQ(surface.At(left, 2), kLine);
    EXPECT_EQ(surface.At(109, 2), kLine);
    EXPECT_EQ(surface.At(110, 2), kNormal) << "the line ends 10 pixels before the edge";
}

TEST_F(QuibEffectMenuTest, AMissingPictureLeavesTheEntryUndrawnUntilItAppears) {
    const std::string file = dir.File("menu.bmp");
    // A missing file is no error here. The picture is looked for again on a later draw, so the
    // same painter picks it up once it exists.
    SkinMenu painter(file);
    SkinMenuItem entry("Выход");
    gfx::Bitmap surface(120, 20, 0);
    ui::TextCanvas canvas(surface);
    painter.DrawItem(entry, canvas, {0, 0, 120, 18}, false);
    EXPECT_EQ(surface, gfx::Bitmap(120, 20, 0));
    dir.Write("menu.bmp", MenuPicture());
    painter.DrawItem(entry, canvas, {0, 0, 120, 18}, false);
    EXPECT_EQ(surface.At(0, 0), kNormal);
}

TEST_F(QuibEffectMenuTest, TheEntryUnderTheMouseShowsTheHighlightedRow) {
    SkinMenu painter(dir.Write("menu.bmp", MenuPicture()));
    SkinPopupMenu popup;
    popup.Add("Файлы");
    popup.Add("-");
    popup.Add("Папку");
    painter.Attach(&popup, nullptr);

    // The menu runs its own loop; a timer inside it moves the mouse and looks at the menu.
    std::vector<gfx::Pixel> firstEntry;
    int step = 0;
    const auto pixelOfFirst = [&] {
        QWidget* menu = popup.OpenWidget();
        const gfx::Rect r = popup.ItemRect(0);
        // One pixel inside the corner lies left of the caption and shows the row colour alone. The
        // mask removes the alpha byte of the grabbed image.
        return static_cast<gfx::Pixel>(menu->grab().toImage().pixel(r.left + 1, r.top + 1)) &
               0xFFFFFF;
    };
    const auto centre = [&](int i) {
        const gfx::Rect r = popup.ItemRect(i);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    ui::Timer script(30, [&](ui::Timer& t) {
        // Ticks before the menu is up are skipped without using up a step.
        if (!popup.IsOpen())
            return;
        switch (step++) {
        case 0:
            // The result is read on the next tick, which gives the menu 30 ms to handle the move
            // and repaint.
            QTest::mouseMove(popup.OpenWidget(), centre(0));
            break;
        case 1:
            firstEntry.push_back(pixelOfFirst());
            // Goes to the third entry, past the separator, so the first one has to fall back to
            // its normal row.
            QTest::mouseMove(popup.OpenWidget(), centre(2));
            break;
        default:
            firstEntry.push_back(pixelOfFirst());
            t.SetEnabled(false);
            popup.CloseMenu();
        }
    });
    // Does not return until the script closes the menu, so both samples are in by the next line.
    popup.Popup({200, 200});
    EXPECT_EQ(firstEntry, (std::vector<gfx::Pixel>{kLit, kNormal}));
}
