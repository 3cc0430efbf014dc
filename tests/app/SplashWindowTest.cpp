/*
 * Covers how the splash window takes its picture from the QuibShell.qmsh archive of a program
 * folder, centres it on the primary screen and paints it. Tests write a small archive into a
 * folder of their own, open a SplashWindow on it and compare bounds and pixels. An archive without
 * the picture gives an empty window and a damaged picture an exception, while a missing archive
 * leads to a message box and the end of the process.
 */
#include "app/SplashWindow.h"

#include "platform/gfx/BmpCodec.h"
#include "platform/ui/Screen.h"
#include "skin/files/SkinFileError.h"
#include "tools/qmsh-pack/ArchiveWriter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace quib {
namespace {

namespace fs = std::filesystem;

TEST(SplashPosition, CentresWithTruncatingHalves) {
    EXPECT_EQ(SplashPosition(1024, 768, 400, 100), (gfx::Point{312, 334}));
    EXPECT_EQ(SplashPosition(1023, 767, 401, 101), (gfx::Point{311, 333}));
    // A picture wider than the screen starts left of it: 800 - 1001 is -201, and half of that cut
    // towards zero is -100. Halving each size first gives the same, 400 - 500.
    EXPECT_EQ(SplashPosition(800, 600, 1001, 0), (gfx::Point{-100, 300}));
}

class SplashWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // The name ends in a slash because file names are appended to it as plain text.
        folder_ =
            (fs::temp_directory_path() / ("quib-splash-" + std::to_string(::getpid()))).string() +
            "/";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    void WriteArchive(const std::vector<ArchiveEntry>& entries) {
        const std::vector<std::uint8_t> bytes = BuildArchive(entries);
        std::ofstream(folder_ + "QuibShell.qmsh", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    std::string folder_;
};

gfx::Bitmap Picture(int width, int height) {
    gfx::Bitmap picture;
    picture.SetSize(width, height);
    // The value grows by 7 for each pixel to the right and by 13 for each one down, so a picture
    // that is shifted or mirrored does not match.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Set(x, y, static_cast<gfx::Pixel>((x * 7 + y * 13) & 0xFFFFFF));
    return picture;
}

TEST_F(SplashWindowTest, ShowsTheArchivesSplashPictureCentredAtItsOwnSize) {
    const gfx::Bitmap picture = Picture(40, 10);
    // The other picture comes first, so taking the first entry instead of the one with the right
    // name would show.
    WriteArchive({{"other.bmp", EncodeBmp24(Picture(3, 3))}, {"splash.bmp", EncodeBmp24(picture)}});
    SplashWindow splash(folder_);
    const gfx::Rect screen = ui::PrimaryScreenRect();
    // SplashPosition knows sizes alone; the screen's own left and top are added for a primary
    // screen that does not start at 0,0.
    const gfx::Point at = SplashPosition(screen.Width(), screen.Height(), 40, 10);
    EXPECT_EQ(splash.Bounds(), gfx::Rect::FromSize(screen.left + at.x, screen.top + at.y, 40, 10));
    splash.Show();
    splash.Repaint();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(splash.Surface().At(x, y), picture.At(x, y)) << x << "," << y;
}

TEST_F(SplashWindowTest, AnArchiveWithoutTheSplashEntryGivesAnEmptySplash) {
    // Differs from the expected name in its capital S, so entry names must be matched with their
    // case.
    WriteArchive({{"Splash.bmp", EncodeBmp24(Picture(3, 3))}});
    SplashWindow splash(folder_);
    EXPECT_EQ(splash.SplashImage().Width(), 0);
    EXPECT_EQ(splash.Bounds().Width(), 0);
}

TEST_F(SplashWindowTest, ADamagedSplashPictureRaisesTheLoadersError) {
    WriteArchive({{"splash.bmp", {'B', 'M', 1, 2, 3}}});
    EXPECT_THROW(SplashWindow{folder_}, SkinFileError);
}

// Closes the modal box once it is up and reports what it said on stderr.
void AnswerTheMessageBox() {
    // The box blocks its caller, so it has to be answered from within its own event loop. The
    // timer is started beforehand and looks every 5 ms until the box is the active modal widget.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "box [%s] [%s] error=%d\n", box->windowTitle().toUtf8().data(),
                         box->text().toUtf8().data(), box->icon() == QMessageBox::Critical);
            box->accept();
            timer->stop();
        }
    });
    timer->start(5);
}

TEST_F(SplashWindowTest, WithoutTheArchiveTheProgramSaysSoAndEnds) {
    // This style starts the test program afresh for the death test instead of going on in a bare
    // fork, in which other threads of the parent would be missing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            AnswerTheMessageBox();
            SplashWindow splash(folder_);
        },
        testing::ExitedWithCode(1),
        "box \\[System File not Found. Reinstall Quib - Media Player\\] \\[Error!!\\] error=1");
}

} // namespace
} // namespace quib
