#pragma once

// The main window's test fixture, shared by the test files of the main window.

#include "app/GlyphText.h"
#include "app/MainWindow.h"
#include "platform/audio/quibaudio_null.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/Screen.h"
#include "playlist/AddTrack.h"
#include "playlist/TrackText.h"
#include "skin/controls/SkinBox.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinInfoBar.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinPopupMenu.h"
#include "skin/controls/SkinSeekBar.h"
#include "skin/controls/SkinVolumeBar.h"
#include "skin/files/BitmapFiles.h"
#include "skin/files/ProgramFolder.h"
#include "skin/files/SkinFileError.h"
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace mainwindowtest {

using namespace quib;
namespace fs = std::filesystem;

inline const fs::path kMedia = fs::path(QUIB_BINARY_DIR) / "test-media";

// Held in a pointer so that the environment can destroy the application at the end of the run,
// before the destruction of static objects begins.
inline std::unique_ptr<ui::Application>& AppHolder() {
    static std::unique_ptr<ui::Application> app;
    return app;
}

inline ui::Application& App() {
    // Static because Qt requires argc and argv to stay valid for as long as the application object
    // exists.
    static int argc = 1;
    static char name[] = "main-window-test";
    static char* argv[] = {name, nullptr};
    if (!AppHolder())
        AppHolder() = std::make_unique<ui::Application>(argc, argv);
    return *AppHolder();
}

// A program folder of its own: the default skin that the build drew, and nothing in Vis/.
class ProgramFolderCopy {
public:
    ProgramFolderCopy() {
        // The process id keeps test programs running side by side apart, and the counter does so
        // for the folders within one process, as in quib-main-4711-1 and quib-main-4711-2.
        path_ = fs::temp_directory_path() /
                ("quib-main-" + std::to_string(::getpid()) + "-" + std::to_string(++count_));
        fs::create_directories(path_);
        const fs::path built(QUIB_PROGRAM_DIR);
        fs::copy(built / "Skins", path_ / "Skins", fs::copy_options::recursive);
        fs::copy_file(built / "Analog.bmp", path_ / "Analog.bmp");
    }
    // Symbolic links inside are removed as links, so the media files that a test links to stay in
    // place.
    ~ProgramFolderCopy() { fs::remove_all(path_); }
    // The trailing slash is part of the result, so a file name can be appended directly.
    std::string Folder() const { return path_.string() + "/"; }
    // The plug-ins the build put in its program folder; false when there are none.
    bool CopyPlugins() const {
        const fs::path built = fs::path(QUIB_PROGRAM_DIR) / "Vis";
        if (!fs::exists(built) || fs::is_empty(built))
            return false;
        fs::copy(built, path_ / "Vis", fs::copy_options::recursive);
        return true;
    }
    std::string Skin(const std::string& file) const {
        return (path_ / "Skins" / "MainSkin" / file).string();
    }

private:
    fs::path path_;
    static inline int count_ = 0;
};

// Creates the application before the first test and destroys it after the last. The minimum fade
// of the buttons is set to zero so that tests do not have to wait for it.
class AppEnvironment : public testing::Environment {
public:
    void SetUp() override {
        App();
        SkinButton::SetMinimumFade(std::chrono::milliseconds(0));
    }
    void TearDown() override { AppHolder().reset(); }
};

// Stands in for the playlist window: it records the calls it gets, and a test chooses the answer
// of SelectedRow through selectedRow, where -1 means no selection.
class FakePlayList : public MainPlayListLink {
public:
    ui::Window& ListWindow() override { return window; }
    void RepaintCurrentList() override { ++repaints; }
    void SelectRow(int row) override { selected.push_back(row); }
    int SelectedRow() override { return selectedRow; }

    ui::Window window;
    int repaints = 0;
    std::vector<int> selected;
    int selectedRow = -1;
};

// Several rounds, because handling one message may post another; the fixed number means that a
// repeating timer cannot keep it going for ever.
inline void Pump() {
    for (int i = 0; i < 5; ++i) {
        App().ProcessMessages();
        QTest::qWait(1);
    }
}

// Handles events until done() holds or a generous deadline passes.
inline bool PumpUntil(const std::function<bool()>& done, int maxMs = 2000) {
    // The condition is tested before the deadline, so one that already holds returns true at once,
    // without handling any events.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        App().ProcessMessages();
        QTest::qWait(1);
    }
    return true;
}

inline void ClickAt(ui::Control& control, int x = 2, int y = 2) {
    QTest::mouseClick(&control.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    Pump();
}

// Reads the glyphs drawn in a row of cells from x = 0 of surface: each cell is the strip's
// character whose opaque pixels all match there, the one with most of them; the text ends at
// the first cell that matches none. Only columns below visibleWidth are looked at.
inline std::string ReadGlyphs(const gfx::Bitmap& surface, const gfx::Bitmap& strip,
                              const GlyphStrip& layout, int visibleWidth) {
    std::string text;
    for (int cellLeft = 0; cellLeft < visibleWidth; cellLeft += layout.cellWidth) {
        char best = 0;
        int bestCount = 0;
        for (char c : layout.order) {
            // Every character tried comes from layout.order, so it has a cell to dereference. Of
            // that cell just the left edge is used: the glyph's rows are read from the top of the
            // strip.
            const gfx::Rect cell = *layout.Cell(c);
            int count = 0;
            bool match = true;
            for (int y = 0; y < layout.cellHeight && match; ++y)
                for (int x = 0; x < layout.cellWidth && cellLeft + x < visibleWidth; ++x) {
                    const gfx::Pixel glyph = strip.At(cell.left + x, y);
                    if (glyph == kGlyphTransparent)
                        continue;
                    ++count;
                    if (surface.At(cellLeft + x, y) != glyph) {
                        match = false;
                        break;
                    }
                }
            // A glyph whose pixels all lie inside a fuller one matches as well, so the higher
            // count decides. A glyph without opaque pixels has a count of 0 and is never chosen,
            // so a blank cell ends the text. A last cell cut by visibleWidth is compared by its
            // visible columns: with cells of 5 and a width of 12, the cell at 10 is judged by two
            // columns.
            if (match && count > bestCount) {
                best = c;
                bestCount = count;
            }
        }
        if (!best)
            break;
        text += best;
    }
    return text;
}

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // The folder must be in place before the window is built, because the window takes its
        // skin from there.
        OverrideProgramFolder(folder_.Folder());
        shared_.programFolder = folder_.Folder();
        MakeForm();
    }

    void TearDown() override {
        // The window goes first, while the shared state and the playlist it was given still exist.
        form_.reset();
        EXPECT_FALSE(App().Terminated()) << "a test let the main window end the application";
    }

    // Also called by tests that need a second window; they reset form_ first, so that two windows
    // never share the state at once.
    void MakeForm() {
        form_ = std::make_unique<MainWindow>(shared_);
        // From here on the null output advances through RenderSeconds and not by real time, which
        // makes positions and track ends repeatable.
        ASSERT_TRUE(QuibNull_SetManualClock(1));
        form_->SetPlayList(playList_);
        // Refusing the close keeps a quit command from ending the application under the remaining
        // tests; the count shows that the request arrived.
        form_->OnCloseQuery = [this](ui::Window&, bool& allow) {
            ++closeRequests_;
            allow = false;
        };
        form_->SetPosition(300, 300);
        form_->Show();
        // Clicks and pixel checks need a window that is really on the screen, which showing it
        // does not guarantee at once.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Widget().window()));
    }

    void Add(const std::string& media) {
        // The current count is the index after the last row, so the file is appended.
        AddTrack(shared_.model, (kMedia / media).string(), shared_.model.Count());
    }
    void AddThree() {
        for (const char* media : {"tone-440-2s.wav", "tone-440-2s.mp3", "tone-440-2s.ogg"})
            Add(media);
        ASSERT_EQ(shared_.model.Count(), 3);
    }

    SkinButton& Button(const char* name) {
        SkinButton* button = form_->Button(name);
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
    QuibHandle Channel() const { return shared_.player.Channel; }
    bool Playing() const { return BASS_ChannelIsActive(Channel()) == QUIB_ACTIVE_PLAYING; }
    std::string PlayingFile() const {
        return shared_.model.CurrentItem(shared_.model.CurrentTrack).FileName;
    }
    // The previous stream's fade runs on a real 20 ms timer.
    bool FadeDone() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (form_->Engine().FadeChannel != 0 && std::chrono::steady_clock::now() < end)
            Pump();
        return form_->Engine().FadeChannel == 0;
    }
    // Mixes the given time in one call, 110250 frames for 2.5 s, then waits for the stream
    // callbacks it set off. A window that learns of them through messages needs a Pump before it
    // is checked.
    void RenderSeconds(double seconds) {
        QuibNull_Render(static_cast<std::uint32_t>(seconds * 44100));
        QuibNull_WaitSyncs();
    }

    std::string TimeShown() {
        const gfx::Bitmap strip = LoadBitmapFile(folder_.Skin("Time_skin.bmp"));
        // The box may reach past the right edge of the window, so glyph columns beyond kWidth are
        // left out of the comparison.
        return ReadGlyphs(form_->TimeBox().Surface(), strip, kTimeGlyphs,
                          MainWindow::kWidth - form_->TimeBox().Left());
    }
    std::string BitInfoShown(int from) {
        const gfx::Bitmap strip = LoadBitmapFile(folder_.Skin("BRINFO_skin.bmp"));
        // ReadGlyphs starts at x = 0, so the 20 by 5 pixels beginning at from are first copied to
        // a bitmap of their own.
        gfx::Bitmap part(20, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 20; ++x)
                part.Set(x, y, form_->BitInfo().Surface().At(from + x, y));
        return ReadGlyphs(part, strip, kBitGlyphs, 20);
    }

    // Members are destroyed in reverse order, so form_ stands after the folder, the state and the
    // playlist that it uses.
    ProgramFolderCopy folder_;
    SharedState shared_;
    FakePlayList playList_;
    std::unique_ptr<MainWindow> form_;
    int closeRequests_ = 0;
};

} // namespace mainwindowtest
