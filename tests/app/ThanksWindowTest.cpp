/*
 * Tests the credits window: its layout, the scrolling text, the header picture and the timer
 * behind the scrolling. Exact frames come from calling ScrollTick on a window that was not shown,
 * whose timer is off, and comparing pixels of the paint box's surface. Scrolling by the timer
 * needs a shown window and pumped messages.
 */
#include "app/CreditsWindow.h"

#include "platform/gfx/BmpCodec.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget.h"

#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quib {
namespace {

using namespace std::chrono_literals;

void Pump(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        ui::Application::Current()->ProcessMessages();
        std::this_thread::sleep_for(1ms);
    }
}

constexpr gfx::Pixel kBackground = gfx::ToPixel(CreditsWindow::kCreditsBackground);

bool RowIsBackground(const gfx::Bitmap& b, int y) {
    for (int x = 0; x < b.Width(); ++x)
        if (b.At(x, y) != kBackground)
            return false;
    return true;
}

TEST(ThanksWindow, IsAToolWindowWithTheCreditsBoxInsideTheSunkenPanel) {
    CreditsWindow thanks;
    EXPECT_EQ(thanks.Caption(), "О программе");
    EXPECT_EQ(thanks.Style(), ui::WindowStyle::Tool);
    EXPECT_EQ(thanks.Width(), 553);
    EXPECT_EQ(thanks.Height(), 377);
    EXPECT_EQ(thanks.PaintBox1().Width(), 549);
    EXPECT_EQ(thanks.PaintBox1().Height(), 276);
    EXPECT_FALSE(thanks.Timer1().Enabled());
    EXPECT_EQ(thanks.Timer1().Interval(), 33);
}

TEST(ThanksWindow, EachTickDrawsTheLinesOnePixelHigherOnTheBackground) {
    CreditsWindow thanks;
    thanks.ScrollTick();
    const gfx::Bitmap& box = thanks.PaintBox1().Surface();
    // Line 0 lies at y = -1 and line 9 at 179, each 20 pixels high; below them all is the
    // background.
    EXPECT_FALSE(RowIsBackground(box, 8));
    for (int y = 200; y < box.Height(); ++y)
        ASSERT_TRUE(RowIsBackground(box, y)) << y;
    // Line 0 is centred on 8 pixels per character: no ink left of its estimated start.
    const int start = CreditLineX(549, kCreditLines[0]);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < start - 4; ++x)
            ASSERT_EQ(box.At(x, y), kBackground) << x << "," << y;
    // A copy is needed because `box` refers to the live surface, which the next tick draws over.
    const gfx::Bitmap first = box.Clone();
    thanks.ScrollTick();
    // The bottom row is left out, as the first frame has no row below it to compare with.
    for (int y = 0; y + 1 < box.Height(); ++y)
        for (int x = 0; x < box.Width(); ++x)
            ASSERT_EQ(box.At(x, y), first.At(x, y + 1)) << x << "," << y;
}

TEST(ThanksWindow, TheHeaderIsTheSkinsPictureWhenItHasTheHeadersSize) {
    const std::string folder = testing::TempDir();
    gfx::Bitmap fits(553, 97, 0x102030);
    // A single pixel of another colour makes the comparison below notice a header that was merely
    // filled with the picture's main colour.
    fits.Set(5, 5, 0xFF6860);
    gfx::WriteBmpFile(folder + "about-fits.bmp", fits);
    gfx::WriteBmpFile(folder + "about-small.bmp", gfx::Bitmap(100, 40, 0x102030));
    EXPECT_EQ(CreditsWindow(folder + "about-fits.bmp").HeaderShown(), fits);
    for (const std::string& file : {folder + "about-small.bmp", folder + "missing.bmp"}) {
        SCOPED_TRACE(file);
        const CreditsWindow drawn(file);
        EXPECT_EQ(drawn.HeaderShown().Width(), 553);
        EXPECT_EQ(drawn.HeaderShown().Height(), 97);
        // The small picture has 0x102030 at this point too, so finding that colour would mean that
        // it was used in spite of its size.
        EXPECT_NE(drawn.HeaderShown().At(5, 5), 0x102030u);
    }
}

TEST(ThanksWindow, ScrollsOnlyWhileShownAndGoesOnWhereItStopped) {
    CreditsWindow thanks;
    thanks.Show();
    EXPECT_TRUE(thanks.Timer1().Enabled());
    // Time for about six ticks of the 33 ms timer, though one is enough for the offset to fall
    // below zero.
    Pump(200ms);
    thanks.Close(); // the close box: only hides
    EXPECT_FALSE(thanks.Visible());
    EXPECT_FALSE(thanks.Timer1().Enabled());
    const int stopped = thanks.Scroll().Offset();
    EXPECT_LT(stopped, 0);
    Pump(100ms);
    EXPECT_EQ(thanks.Scroll().Offset(), stopped);
    thanks.Show();
    // No messages are pumped after Show, so the timer adds no tick of its own and the offset moves
    // by exactly one from where it stopped.
    thanks.ScrollTick();
    EXPECT_EQ(thanks.Scroll().Offset(), stopped - 1);
}

TEST(ThanksWindow, EscapeClosesItAsTheCloseBoxDoes) {
    CreditsWindow thanks;
    thanks.Show();
    QTest::keyClick(&thanks.Widget(), Qt::Key_Escape);
    EXPECT_FALSE(thanks.Visible());
    EXPECT_FALSE(thanks.Timer1().Enabled());
}

} // namespace
} // namespace quib
