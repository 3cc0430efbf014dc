// The playlist window's commands through real input on Qt's offscreen platform: the bottom
// panel's menus, several selected rows, the quick search, tabs, playlist files and the lists
// kept between two windows.

#include "playlist/PlayListCommands.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MenuWidget.h"
#include "playlist/AdvanceRules.h"
#include "playlist/PlayListPersistence.h"
#include "skin/controls/SkinButton.h"
#include "skin/logic/FrameStrip.h"
#include "tests/playlist/PlayListWindowSupport.h"

#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace playlisttest;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Typing into a field as the keyboard does, one character per key, Cyrillic included.
void Type(QWidget* field, const std::string& utf8) {
    // The key code says nothing about the character; the field inserts the text carried by the
    // event, which is how letters absent from Qt's key codes can be typed.
    for (const QChar c : QString::fromStdString(utf8)) {
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Each test drives one window over one shared state, with the question and message boxes replaced
// by functions that record the call and return at once. The member order matters: host refers to
// *state and the window to both, so the window is declared last and destroyed first.
class PlayListCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name keep tests that run at the same time out of each
        // other's folder.
        folder = fs::temp_directory_path() /
                 ("quib-cmd-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        OpenWindow();
    }
    void TearDown() override {
        // The window goes before the folder, since closing it may still finish writing playlists
        // there.
        window.reset();
        fs::remove_all(folder);
    }
    void OpenWindow() {
        // The window reads the state as it is now, so a test can change the state, reset the
        // window and call this again. Reset first: the assignment alone would build the new window
        // while the old one still exists.
        window = std::make_unique<PlayListWindow>(*state, host);
        window->Timer1().SetEnabled(false);
        // Has to be set again for each new window, because the functions belong to that window's
        // commands.
        window->Commands().Ask = [this](const std::string&, const std::string&) {
            ++asked;
            return answer;
        };
        window->Commands().Tell = [this](const std::string& caption, const std::string&) {
            told.push_back(caption);
        };
        window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Widget().window()));
        App().ProcessMessages();
    }

    // Looked up on each call, because switching tabs or reopening the window changes which list is
    // current. A reference kept across such a step may point to the wrong list.
    SkinListBox& List() { return *window->CurrentList(); }
    ui::Control& Button(const char* name) { return *window->FindControl(name); }
    // Titles come from the list on screen and FileNames from the model's current playlist, so
    // checking both shows whether the two still agree.
    std::vector<std::string> Titles() { return List().Items(); }
    std::vector<std::string> FileNames() {
        std::vector<std::string> names;
        for (int i = 0; i < state->model.Count(); ++i)
            names.push_back(state->model.CurrentItem(i).FileName);
        return names;
    }
    // A row's centre in the list's pixels.
    QPoint Row(int row) {
        const gfx::Rect r = List().ItemRect(row);
        return {50, (r.top + r.bottom) / 2};
    }
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(WindowOf(List()), Qt::LeftButton, modifiers, InWindow(List(), Row(row)));
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // Addressed to the list's own widget, not to whichever field has the focus.
        QTest::keyClick(&List().Widget(), key, modifiers);
        App().ProcessMessages();
    }
    // Clicks the button and, in the menu it opens, the entry of that name.
    void Choose(const char* button, const std::string& entry) {
        SkinPopupMenu* popup = window->MenuOfButton(button);
        ASSERT_NE(popup, nullptr) << button;
        bool chosen = false;
        // The click further down does not return until the menu has closed, so the choice is
        // queued beforehand and runs inside the menu's event loop. Queued after the click, it
        // would come too late to choose anything.
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < popup->Count(); ++i) {
                if (popup->Item(i).Name() != entry)
                    continue;
                const gfx::Rect r = popup->ItemRect(i);
                const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                QTest::mouseMove(popup->OpenWidget(), at);
                QTest::mouseClick(popup->OpenWidget(), Qt::LeftButton, {}, at);
                chosen = true;
                return;
            }
            // Without a match the menu still has to be closed, or the click would wait on it.
            // chosen then stays false and the check at the end names the entry.
            popup->CloseMenu();
        });
        Click(Button(button), 5, 5);
        App().ProcessMessages();
        ASSERT_TRUE(chosen) << entry;
    }
    // Copies of a media file under new names in the test's folder.
    std::vector<std::string> Copies(const std::string& media,
                                    const std::vector<std::string>& names) {
        std::vector<std::string> paths;
        for (const std::string& name : names) {
            const fs::path to = folder / name;
            // A name may contain folders, as "a/z/арбуз.wav" does, and copy_file does not create
            // them.
            fs::create_directories(to.parent_path());
            fs::copy_file(kMedia + media, to, fs::copy_options::overwrite_existing);
            paths.push_back(to.string());
        }
        return paths;
    }
    // The colour of a row's title text: white, the selection's pink, or grey.
    gfx::Color TitleColour(int row) {
        // The surface holds the last drawing, so it is brought up to date before its pixels are
        // read.
        List().Repaint();
        const gfx::Bitmap& s = List().Surface();
        const gfx::Rect r = List().ItemRect(row);
        for (int y = r.top; y < r.top + 14; ++y)
            for (int x = r.left + window->ItemIcon().Width() + 4; x < r.left + 200; ++x) {
                // Only exact matches count. Smoothed letter edges are blends of text and
                // background, so the scan goes on until it meets a pixel of pure text colour.
                const gfx::Color c = gfx::ToColor(s.At(x, y));
                if (c == gfx::RGB(255, 255, 255) || c == gfx::RGB(128, 128, 128) ||
                    c == gfx::RGB(255, 128, 128))
                    return c;
            }
        // Zero is none of the three colours, so a row without a recognised title colour fails the
        // caller's comparison.
        return 0;
    }

    fs::path folder;
    std::unique_ptr<SharedState> state = NewState();
    FakeMainWindow host{*state};
    std::unique_ptr<PlayListWindow> window;
    // Counts the questions, so a test can also prove that none was asked.
    int asked = 0;
    // The reply given to each question; false means No.
    bool answer = true;
    // Captions of the messages shown, in order; their text is not kept.
    std::vector<std::string> told;
};

} // namespace

TEST_F(PlayListCommandsTest, EveryButtonOpensItsMenuAndMenuBtnHoldsThemAll) {
    struct Expected {
        const char* button;
        std::vector<std::string> names;
    };
    // The names stand in menu order with the separators included, because the whole sequence is
    // compared.
    const Expected menus[] = {
        {"DelBtn", {"DelSelected", "KeepSelected", "DelMissing", "DelRepeats", "ClearPls"}},
        {"SortBtn",
         {"SortTitle", "SortArtist", "SortAlbum", "SortFileName", "SortPath", "SortDuration",
          "SortModified", "SortSep", "SortReverse", "SortShuffle"}},
        {"PlsManBtn",
         {"NewPls", "RenamePls", "ClosePls", "ListsSep", "SaveM3u8", "SavePls", "SaveXspf",
          "LoadPls"}},
        {"MiscBtn", {"FileInfo", "OpenFolder", "CopyPaths"}},
        {"PlsOptBtn",
         {"FontSmall", "FontNormal", "FontLarge", "OptSep", "SecondLine", "ShowTotal"}},
    };
    // The entries of the combined menu, collected once. Each entry of the separate menus is looked
    // up here, apart from separators.
    std::vector<std::string> all;
    for (const auto& item : window->MenuOfButton("MenuBtn")->Items())
        all.push_back(item->Name());
    for (const Expected& m : menus) {
        bool opened = false;
        SkinPopupMenu* popup = window->MenuOfButton(m.button);
        // Runs while the menu is open, notes that fact and closes it again; the click below
        // returns only after that.
        QTimer::singleShot(0, [&] {
            opened = popup->IsOpen();
            popup->CloseMenu();
        });
        Click(Button(m.button), 5, 5);
        EXPECT_TRUE(opened) << m.button;
        std::vector<std::string> names;
        for (const auto& item : popup->Items()) {
            names.push_back(item->Name());
            if (!item->IsSeparator()) {
                EXPECT_NE(std::find(all.begin(), all.end(), item->Name()), all.end())
                    << item->Name() << " is missing from MenuBtn's menu";
            }
        }
        EXPECT_EQ(names, m.names) << m.button;
    }
    EXPECT_EQ(window->MenuOfButton("DelBtn")->Item(0).Caption(), "Удалить выбранные");
    EXPECT_TRUE(window->AddPopup().Item(3).Enabled()) << "the disc entry reads the CD";
    EXPECT_TRUE(window->AddPopup().Item(2).Enabled());

    Choose("AddBtn", "AddMenu0");
    Choose("AddBtn", "AddMenu1");
    Choose("MenuBtn", "AddMenu0");
    // "AddMenu0" was chosen from two different menus and "AddMenu1" once, which gives the counts 2
    // and 1.
    EXPECT_EQ(host.openFiles, 2) << "Файлы is the main window's open dialog";
    EXPECT_EQ(host.openFolder, 1);
}

TEST_F(PlayListCommandsTest, DeletingKeepsCurrentTrackOnItsRowAndThePlayingSoundOn) {
    DropFiles(List(), {kMedia + "half.wav", kMedia + "plain.mp3", kMedia + "tagged.ogg",
                       kMedia + "ten-four.wav", kMedia + "ten-five.wav"});
    DoubleClick(List(), Row(3).x(), Row(3).y());
    ASSERT_EQ(state->model.CurrentTrack, 3);
    // The handle is kept because the row it was started from is about to go, and the sound has to
    // outlive the row.
    const QuibHandle playing = state->player.Channel;

    // Rows 0 and 3 are selected, one above the playing row and the playing row itself, so both
    // effects of a deletion on CurrentTrack are met at once.
    ClickRow(0);
    ClickRow(3, Qt::ControlModifier);
    Choose("DelBtn", "DelSelected");
    EXPECT_EQ(FileNames(), (std::vector<std::string>{kMedia + "plain.mp3", kMedia + "tagged.ogg",
                                                     kMedia + "ten-five.wav"}));
    EXPECT_EQ(BASS_ChannelIsActive(playing), QUIB_ACTIVE_PLAYING) << "the sound goes on";
    EXPECT_TRUE(state->model.CurrentTrackGone);
    for (int row = 0; row < 3; ++row) {
        List().Repaint();
        const gfx::Rect r = List().ItemRect(row);
        // One pixel near the right edge stands for the row's background, where no title text is
        // drawn over it.
        EXPECT_NE(gfx::ToColor(List().Surface().At(r.right - 6, r.top + 15)), gfx::RGB(80, 80, 80))
            << "no row plays now, row " << row;
    }
    // With rows 0 and 3 gone, "ten-five.wav" has moved from row 4 to row 2. CurrentTrackGone makes
    // the advance take that row itself instead of stepping past it.
    const std::optional<int> next = TrackEnded(state->model, 1);
    ASSERT_TRUE(next);
    EXPECT_EQ(state->model.CurrentItem(*next).FileName, kMedia + "ten-five.wav")
        << "the next advance takes the row that followed";

    // Removing a row above the playing one moves CurrentTrack with its row; the Delete key.
    state->model.CurrentTrack = 2;
    ClickRow(0);
    Key(Qt::Key_Delete);
    EXPECT_EQ(FileNames(),
              (std::vector<std::string>{kMedia + "tagged.ogg", kMedia + "ten-five.wav"}));
    EXPECT_EQ(state->model.CurrentTrack, 1);

    // The list is now tagged, ten-five, tagged, half. Removing repeats drops the second tagged,
    // which leaves three rows with half at row 2, the one kept next.
    DropFiles(List(), {kMedia + "tagged.ogg", kMedia + "half.wav"});
    Choose("DelBtn", "DelRepeats");
    EXPECT_EQ(Titles().size(), 3u);
    ClickRow(2);
    Choose("DelBtn", "KeepSelected");
    EXPECT_EQ(FileNames(), (std::vector<std::string>{kMedia + "half.wav"}));
    // The model's lines and the rows on screen have to match after each kind of deletion.
    EXPECT_EQ(state->model.Lines(0), Titles());
    Choose("DelBtn", "ClearPls");
    EXPECT_TRUE(Titles().empty());
}

TEST_F(PlayListCommandsTest, SeveralRowsAreSelectedByCtrlShiftAndKeysAndDragAsABlock) {
    DropFiles(List(), {kMedia + "half.wav", kMedia + "plain.mp3", kMedia + "tagged.ogg",
                       kMedia + "ten-four.wav", kMedia + "ten-five.wav"});
    const std::vector<std::string> files = FileNames();
    ClickRow(1);
    // Shift selects from the last plainly clicked row to this one, both ends included: 1 to 3.
    ClickRow(3, Qt::ShiftModifier);
    EXPECT_EQ(List().SelectedRows(), (std::vector<int>{1, 2, 3}));
    // Ctrl on a selected row takes it out of the selection but still moves the focus there, so the
    // focused row need not be a selected one.
    ClickRow(2, Qt::ControlModifier);
    EXPECT_EQ(List().SelectedRows(), (std::vector<int>{1, 3}));
    EXPECT_EQ(List().ItemIndex(), 2) << "ItemIndex stays the focused row";
    ClickRow(0);
    // The selection grows from row 0, where the click was, and the focus moves with its far end.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(List().SelectedRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(List().ItemIndex(), 2);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(List().SelectedCount(), 5);

    // Rows 0 and 2 dragged as one block to below the last row.
    ClickRow(0);
    ClickRow(2, Qt::ControlModifier);
    state->model.CurrentTrack = 4;
    // The button goes down on a row that is already selected, which must not reduce the selection
    // to that row. The first short move starts the drag, and the second ends in the lower half of
    // the last row, so the drop falls below it.
    Press(List(), Row(2).x(), Row(2).y());
    Move(List(), Row(2).x(), Row(2).y() + 15);
    Move(List(), Row(4).x(), Row(4).y() + 10);
    Release(List(), Row(4).x(), Row(4).y() + 10);
    // The rows left behind close up as 1, 3, 4, and the block follows in its old order as 0, 2. It
    // lands on rows 3 and 4, which stay selected.
    EXPECT_EQ(FileNames(),
              (std::vector<std::string>{files[1], files[3], files[4], files[0], files[2]}));
    EXPECT_EQ(List().SelectedRows(), (std::vector<int>{3, 4}));
    EXPECT_EQ(state->model.Lines(0), Titles());
    EXPECT_EQ(state->model.CurrentTrack, 4) << "a move leaves CurrentTrack as a drag did";

    // Enter plays the focused row.
    ClickRow(1);
    Key(Qt::Key_Return);
    // After the move, row 1 holds what was files[3].
    EXPECT_EQ(host.played.back(), files[3]);
    EXPECT_EQ(state->model.CurrentTrack, 1);
}

TEST_F(PlayListCommandsTest, EverySortKeyOrdersCyrillicTitlesAndCurrentTrackFollows) {
    // Paths are gathered in the order Яблоко, ёлка, Ель, арбуз, and the time stamps below follow
    // that same order. The three media files differ in length, which gives the sort by duration
    // something to work on.
    std::vector<std::string> paths = Copies("half.wav", {"b/Яблоко.wav", "a/ёлка.wav"});
    for (const std::string& p : Copies("ten-four.wav", {"c/Ель.wav"}))
        paths.push_back(p);
    for (const std::string& p : Copies("ten-five.wav", {"a/z/арбуз.wav"}))
        paths.push_back(p);
    // Modified: арбуз oldest, then Яблоко, Ель, ёлка.
    const long stamps[] = {2000, 4000, 3000, 1000};
    // Copies made one after another would have almost the same modification time, so each file is
    // given its own.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const utimbuf t{stamps[i], stamps[i]};
        ::utime(paths[i].c_str(), &t);
    }
    DropFiles(List(), paths);
    DoubleClick(List(), Row(1).x(), Row(1).y()); // ёлка plays
    struct Case {
        const char* entry;
        std::vector<std::string> titles;
    };
    // The cases build on one another, since each starts from the order left by the one before.
    // SortAlbum finds nothing to compare and keeps the order of SortModified, and SortReverse
    // turns that order round. In SortDuration, ёлка and Яблоко are equally long and stay as
    // SortFileName left them. Moving a case changes what the next ones should give.
    const Case cases[] = {
        {"SortTitle", {"арбуз", "ёлка", "Ель", "Яблоко"}},
        {"SortArtist", {"арбуз", "ёлка", "Ель", "Яблоко"}},
        {"SortPath", {"арбуз", "ёлка", "Яблоко", "Ель"}}, // a/z/… before a/ё…: Latin first
        {"SortFileName", {"арбуз", "ёлка", "Ель", "Яблоко"}},
        {"SortDuration", {"ёлка", "Яблоко", "Ель", "арбуз"}},
        {"SortModified", {"арбуз", "Яблоко", "Ель", "ёлка"}},
        {"SortAlbum", {"арбуз", "Яблоко", "Ель", "ёлка"}}, // no albums: stable
        {"SortReverse", {"ёлка", "Ель", "Яблоко", "арбуз"}},
    };
    for (const Case& c : cases) {
        Choose("SortBtn", c.entry);
        EXPECT_EQ(Titles(), c.titles) << c.entry;
        EXPECT_EQ(state->model.Lines(0), Titles());
        // The playing row is recognised by its title, because its index changes with nearly every
        // sort.
        EXPECT_EQ(state->model.CurrentItem(state->model.CurrentTrack).Title, "ёлка")
            << "CurrentTrack follows its row, " << c.entry;
    }
    Choose("SortBtn", "SortShuffle");
    std::vector<std::string> shuffled = Titles();
    // A shuffle has no expected order, so both sides are sorted and only the set of titles is
    // compared: nothing lost, nothing doubled.
    std::sort(shuffled.begin(), shuffled.end());
    std::vector<std::string> all = {"арбуз", "ёлка", "Ель", "Яблоко"};
    std::sort(all.begin(), all.end());
    EXPECT_EQ(shuffled, all);
    EXPECT_EQ(state->model.CurrentItem(state->model.CurrentTrack).Title, "ёлка");
}

TEST_F(PlayListCommandsTest, QuickSearchFiltersPlaysTheFirstMatchAndRestoresTheView) {
    const std::vector<std::string> paths = Copies(
        "half.wav", {"Кино - Звезда.wav", "ДДТ - Осень.wav", "Кино - Кукушка.wav", "ёлка.wav"});
    DropFiles(List(), paths);
    // Row 2, "Кино - Кукушка", is the selection followed through the filter and back.
    ClickRow(2);
    Click(Button("QuickSearchBtn"), 5, 5);
    ASSERT_TRUE(window->Searching());
    QLineEdit& field = window->SearchField().Widget();
    EXPECT_TRUE(field.isVisible());
    Type(&field, "КИНО");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Кино - Звезда", "Кино - Кукушка"}));
    // Row numbers are those of the filtered view: row 2 of the full list is row 1 of the two
    // matches.
    EXPECT_EQ(List().SelectedRows(), (std::vector<int>{1})) << "the selected row stays selected";
    // The field now reads "КИНО куку", which finds a title that has a dash between the two words.
    Type(&field, " куку");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Кино - Кукушка"}));
    // Four steps back remove "куку" and leave "КИНО " with its space, so the next text makes a
    // second word.
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Backspace);
    Type(&field, "ЗВЁЗДА");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Кино - Звезда"})) << "ё finds е";
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(host.played.back(), paths[0]);
    // CurrentTrack counts in the full list, not in the filtered view; the first match happens to
    // be row 0 in both.
    EXPECT_EQ(state->model.CurrentTrack, 0);

    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_FALSE(window->Searching());
    EXPECT_FALSE(field.isVisible());
    EXPECT_EQ(Titles().size(), 4u);
    // Row 1 of the view is row 2 again in the full list, and playing another row in between did
    // not move the selection.
    EXPECT_EQ(List().SelectedRows(), (std::vector<int>{2})) << "the selection is kept";

    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window->Searching()) << "Ctrl+F opens it too";
    // One match shows that the search starts afresh: with the earlier words still in the field
    // nothing would be found.
    Type(&field, "ёлка");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"ёлка"}));
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_EQ(Titles().size(), 4u);
}

TEST_F(PlayListCommandsTest, TabsAreRenamedClosedAndSteppedThroughInEveryWay) {
    DropFiles(List(), {kMedia + "half.wav"});
    // Adding tabs does not switch to them, so tab 0 is still current and is the one renamed below.
    window->TabPopup().Item(1).Click(); // "Новый плейлист"
    window->TabPopup().Item(1).Click();
    ASSERT_EQ(window->Tabs().CountItem(), 3);

    window->TabPopup().Item(0).Click(); // "Переименовать"
    QLineEdit& field = window->RenameField().Widget();
    ASSERT_TRUE(field.isVisible());
    // The typed text replaces the old name instead of being added to it.
    Type(&field, "Рок");
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_FALSE(field.isVisible());
    EXPECT_EQ(window->TabNames(), (std::vector<std::string>{"Рок", "New Pls", "New Pls"}));
    Choose("PlsManBtn", "RenamePls");
    Type(&field, "другое");
    // The typed name is dropped, although the field already held it.
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_EQ(window->TabNames()[0], "Рок") << "Escape keeps the old name";

    struct Step {
        const char* button;
        int tab;
    };
    // Starting from tab 0 of three, stepping forward gives 1, 2 and wraps to 0; stepping back
    // wraps to 2 and then gives 1.
    for (const Step& s : {Step{"NextPlsBtn", 1}, Step{"NextPlsBtn", 2}, Step{"NextPlsBtn", 0},
                          Step{"PrevPlsBtn", 2}, Step{"PrevPlsBtn", 1}}) {
        Click(Button(s.button), 3, 3);
        EXPECT_EQ(window->CurrentPlayList(), s.tab) << s.button;
        // The window and the model each keep a current playlist number, and every step has to move
        // both.
        EXPECT_EQ(state->model.CurrentPlayList(), s.tab);
        EXPECT_TRUE(window->Lists()[static_cast<std::size_t>(s.tab)]->Visible());
    }
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentPlayList(), 2);
    // Qt reports Tab pressed with Shift as Key_Backtab, so that is the key sent here.
    Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->CurrentPlayList(), 1);
    Choose("MenuBtn", "NextPls");
    EXPECT_EQ(window->CurrentPlayList(), 2);
    Choose("MenuBtn", "PrevPls");
    EXPECT_EQ(window->CurrentPlayList(), 1);

    // An empty list closes without asking; a full one asks, and No keeps it.
    Choose("PlsManBtn", "ClosePls");
    // The current tab is 1, one of the empty ones.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(window->TabNames(), (std::vector<std::string>{"Рок", "New Pls"}));
    // There can be more list controls than tabs, so the size of Lists() must not be taken for the
    // number of playlists.
    EXPECT_EQ(window->Lists().size(), 3u) << "one list still waits for the next tab";
    window->SwitchToTab(0);
    // Tab 0 holds half.wav, so closing it asks. The same command is then repeated with Yes.
    answer = false;
    Choose("PlsManBtn", "ClosePls");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window->Tabs().CountItem(), 2);
    answer = true;
    Choose("PlsManBtn", "ClosePls");
    EXPECT_EQ(window->TabNames(), (std::vector<std::string>{"New Pls"}));
    EXPECT_EQ(state->model.PlayListCount(), 1);
    EXPECT_TRUE(List().Visible());
    Choose("PlsManBtn", "ClosePls");
    // Closing the only tab leaves one tab in place, so there is always a current list here.
    EXPECT_EQ(window->Tabs().CountItem(), 1) << "the last tab stays";

    // With more tabs than the strip has room for, stepping brings the current tab into view.
    for (int i = 0; i < 11; ++i)
        window->TabPopup().Item(1).Click();
    // How many whole tabs fit across the window. The lower bound of 1 avoids a division by zero.
    const int inView = window->Width() / std::max(1, window->Tabs().ActiveTab().Width());
    Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    // One old tab and eleven new ones have the numbers 0 to 11, so a step back from 0 wraps to 11.
    EXPECT_EQ(window->CurrentPlayList(), 11);
    // The last tab is in view when fewer than inView tabs lie before it. With room for four, the
    // first tab shown may be 8, 9, 10 or 11.
    EXPECT_GT(window->Tabs().FirstTab(), 11 - inView);
    EXPECT_LE(window->Tabs().FirstTab(), 11);
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->CurrentPlayList(), 0);
    EXPECT_EQ(window->Tabs().FirstTab(), 0);
}

TEST_F(PlayListCommandsTest, PlaylistFilesAreSavedLoadedAndTheirMissingEntriesGreyed) {
    DropFiles(List(), {kMedia + "half.wav", kMedia + "ten-four.wav"});
    const fs::path saved = folder / "mine.m3u8";
    // Answers in place of the save dialog, which would otherwise block the test, and checks the
    // extension the command proposes.
    window->Commands().ChooseFileToSave = [&](const ui::OpenFileOptions& o) {
        EXPECT_EQ(o.defaultExtension, "m3u8");
        return std::optional<std::string>(saved.string());
    };
    Choose("PlsManBtn", "SaveM3u8");
    const std::string text = ReadText(saved);
    // The line carries the length in whole seconds and the row's title.
    EXPECT_TRUE(text.starts_with("#EXTM3U\n#EXTINF:3,half\n")) << text;

    // A playlist of another player: CRLF, a relative entry, a file:// URI and a missing file.
    const fs::path other = folder / "other.m3u";
    fs::copy_file(kMedia + "tagged.ogg", folder / "song.ogg");
    std::ofstream(other, std::ios::binary)
        << "#EXTM3U\r\n#EXTINF:5,Нет такого\r\nC:\\Music\\gone.mp3\r\nsong.ogg\r\n"
        << "file://" << kMedia << "plain.mp3\r\n";
    window->Commands().ChooseFileToOpen = [&](const ui::OpenFileOptions&) {
        return std::optional<std::string>(other.string());
    };
    Choose("AddBtn", "AddMenu2");
    ASSERT_EQ(Titles().size(), 5u);
    // The drive letter is dropped and the backslashes are turned, so the Windows path becomes an
    // absolute one.
    EXPECT_EQ(FileNames()[2], "/Music/gone.mp3");
    EXPECT_EQ(Titles()[2], "Нет такого");
    EXPECT_TRUE(state->model.CurrentItem(2).Missing);
    // A relative entry is resolved against the folder of the playlist file, not the working
    // directory.
    EXPECT_EQ(FileNames()[3], (folder / "song.ogg").string());
    EXPECT_EQ(FileNames()[4], kMedia + "plain.mp3");
    EXPECT_EQ(TitleColour(2), gfx::RGB(128, 128, 128)) << "the missing row is greyed";
    EXPECT_EQ(TitleColour(3), gfx::RGB(255, 255, 255));
    state->model.CurrentTrack = 1;
    // Row 2 would be next after row 1, but it is missing, so the advance lands on 3.
    EXPECT_EQ(TrackEnded(state->model, 1), 3) << "playback skips the missing row";

    Choose("DelBtn", "DelMissing");
    EXPECT_EQ(Titles().size(), 4u);

    // Loaded into a new tab named after the file.
    window->Commands().ChooseFileToOpen = [&](const ui::OpenFileOptions&) {
        return std::optional<std::string>(saved.string());
    };
    Choose("PlsManBtn", "LoadPls");
    EXPECT_EQ(window->TabNames().back(), "mine");
    EXPECT_EQ(window->CurrentPlayList(), 1);
    // FileNames reads the current playlist, so this also shows that loading switched the model to
    // the new tab.
    EXPECT_EQ(FileNames(),
              (std::vector<std::string>{kMedia + "half.wav", kMedia + "ten-four.wav"}));

    // A playlist file dropped on the list is read, not played as audio.
    DropFiles(List(), {other.string()});
    // Two rows from the saved list and three from the dropped one. The missing entry is added as
    // well, though it cannot be played.
    EXPECT_EQ(Titles().size(), 5u);
    window->Commands().ChooseFileToSave = [&](const ui::OpenFileOptions&) {
        // This test has not created a folder named "locked", so the file cannot be written there.
        return std::optional<std::string>((folder / "locked" / "x.xspf").string());
    };
    Choose("PlsManBtn", "SaveXspf");
    EXPECT_EQ(told, (std::vector<std::string>{"Плейлист не сохранён"})) << "a failure is told";
}

// The ADD button's click runs its menu and maybe the open dialog; the pointer leaves the button
// meanwhile and the window system need not say so. Afterwards the button shows where the
// pointer is.
TEST_F(PlayListCommandsTest, TheAddButtonShowsWhereThePointerIsAfterItsMenuAndDialog) {
    auto& add = static_cast<SkinButton&>(Button("AddBtn"));
    const FrameStrip frames = FrameStrip::Of(add.Strip(), add.FrameCount());
    // Compares the button's present picture with one frame cut from its strip, so the check is on
    // what is shown, not on an internal flag.
    const auto shows = [&](int frame) {
        return add.Picture() == frames.CopyFrame(add.Strip(), frame);
    };
    const QPoint away = window->Widget().window()->geometry().bottomRight() + QPoint(40, 40);
    // A real modal dialog is run here, since its event loop is what keeps pointer events from the
    // window beneath. The closing step is queued before exec, which does not return until the
    // dialog is rejected.
    host.duringOpenFiles = [&] {
        QDialog dialog;
        QTimer::singleShot(0, [&] {
            QCursor::setPos(away); // the window under the dialog hears nothing of it
            App().ProcessMessages();
            dialog.reject();
        });
        dialog.exec();
    };
    struct Case {
        const char* entry; // nothing: the menu is closed
        int openFiles;
    };
    for (const Case c : {Case{nullptr, 0}, Case{"AddMenu0", 1}}) {
        SCOPED_TRACE(c.entry ? c.entry : "closed");
        // setPos changes where the system says the pointer is, while Move delivers the events the
        // controls react to; both have to agree at the start. Passing over the list first makes
        // the second Move an entry into the button.
        QCursor::setPos(add.Widget().mapToGlobal(QPoint(5, 5)));
        Move(List(), 50, 50);
        Move(add, 5, 5);
        App().ProcessMessages();
        App().RunIdleStep();
        // Without the hover frame as the starting point, finding the normal frame at the end would
        // prove nothing.
        ASSERT_TRUE(shows(frames.HoverFrame(false)));
        SkinPopupMenu& popup = *window->MenuOfButton("AddBtn");
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < popup.Count(); ++i)
                if (c.entry && popup.Item(i).Name() == c.entry) {
                    const gfx::Rect r = popup.ItemRect(i);
                    const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                    QTest::mouseMove(popup.OpenWidget(), at);
                    QTest::mouseClick(popup.OpenWidget(), Qt::LeftButton, {}, at);
                    return;
                }
            // The pointer is already away when the menu closes, and the button receives no event
            // that says so.
            QCursor::setPos(away);
            popup.CloseMenu();
        });
        // The host serves both cases, so the count starts again for each.
        host.openFiles = 0;
        Click(add, 5, 5);
        App().ProcessMessages();
        // The button's picture is settled by queued messages and the idle step, so both run before
        // it is compared.
        App().RunIdleStep();
        EXPECT_EQ(host.openFiles, c.openFiles);
        EXPECT_TRUE(shows(frames.NormalFrame(false))) << "still the hover frame";
    }
}

// "Осталось … из …" counts from the row play goes on from, so that pressing play leaves it as
// it is: the current row while its track goes on, else the row play would start.
TEST_F(PlayListCommandsTest, TheRemainingTimeCountsFromTheRowPlayGoesOnFrom) {
    DropFiles(List(), {kMedia + "half.wav", kMedia + "ten-four.wav", kMedia + "ten-five.wav"});
    Choose("PlsOptBtn", "ShowTotal");
    std::vector<std::string> lines;
    // Collects the text after each step, so that the whole course is compared at the end in one
    // list.
    const auto note = [&] {
        App().ProcessMessages();
        lines.push_back(window->TotalTimeText());
    };
    // The rows last 3, 10 and 11 seconds, 24 in all. Starting from row 2 leaves only its own 11.
    ClickRow(2); // stopped, nothing played: play would start the selected row
    note();
    DoubleClick(List(), 50, Row(2).y()); // plays it
    note();
    ClickRow(0); // a click while it plays changes nothing
    note();
    // CurrentTrack is set one past the last row, as after the end of the list. With no track going
    // on, the selected row decides: row 0 leaves all 24 seconds, and row 1 leaves 10 + 11 = 21.
    host.trackEnded = true; // the last track has played to its end
    state->model.CurrentTrack = 3;
    window->RepaintCurrentList();
    note(); // play starts the selected row 0: all of the list
    ClickRow(1);
    note();
    const std::string all = "из 00:24";
    EXPECT_EQ(lines, (std::vector<std::string>{"Осталось 00:11 " + all, "Осталось 00:11 " + all,
                                               "Осталось 00:11 " + all, "Осталось 00:24 " + all,
                                               "Осталось 00:21 " + all}));
}

TEST_F(PlayListCommandsTest, TheFileMenuAndTheRowOptions) {
    DropFiles(List(), {kMedia + "half.wav", kMedia + "ten-four.wav", kMedia + "ten-five.wav"});
    ClickRow(1);
    ClickRow(2, Qt::ControlModifier);
    Choose("MiscBtn", "CopyPaths");
    // The selected paths are joined by line breaks in row order, with none after the last.
    EXPECT_EQ(ui::ClipboardText(), kMedia + "ten-four.wav\n" + kMedia + "ten-five.wav");
    Choose("MiscBtn", "FileInfo");
    // Two rows are selected, but the details open for the focused one, row 2, which was clicked
    // last.
    EXPECT_EQ(host.infoRows, (std::vector<int>{2}));
    std::string opened;
    window->Commands().OpenInFileManager = [&](const std::string& f) {
        opened = f;
        return true;
    };
    Choose("MiscBtn", "OpenFolder");
    // kMedia ends in a slash and the folder handed over does not.
    EXPECT_EQ(opened + "/", kMedia);

    // The options act together, so each height depends on the choices before it: two lines take 30
    // pixels in the normal size and 34 in the large one, and a single line takes 20 in the large
    // size and 15 in the small one.
    EXPECT_EQ(List().ItemHeight(), 30);
    Choose("PlsOptBtn", "FontLarge");
    EXPECT_EQ(List().ItemHeight(), 34);
    Choose("PlsOptBtn", "SecondLine");
    EXPECT_EQ(List().ItemHeight(), 20) << "one line high";
    Choose("PlsOptBtn", "FontSmall");
    EXPECT_EQ(List().ItemHeight(), 15);
    EXPECT_EQ(window->MenuOfButton("PlsOptBtn")->Item(0).Caption(), "✓ Мелкий шрифт");
    EXPECT_TRUE(window->TotalTimeText().empty());
    // Counting from row 1 leaves out the 3 seconds of row 0, which gives 21 of 24.
    ClickRow(1); // stopped: play would start there
    Choose("PlsOptBtn", "ShowTotal");
    EXPECT_EQ(window->TotalTimeText(), "Осталось 00:21 из 00:24");
    const ui::Control& total = *window->FindControl("TotalTime");
    EXPECT_TRUE(total.Visible());
    for (const char* name : {"DelBtn", "MiscBtn", "AddBtn", "SortBtn", "PlsManBtn", "PlsOptBtn",
                             "PrevPlsBtn", "NextPlsBtn", "QuickSearchBtn"})
        EXPECT_TRUE(total.Bounds().Intersected(window->FindControl(name)->Bounds()).Empty())
            << "the total time covers " << name;
    EXPECT_LE(total.Bounds().right, window->Width());
}

TEST_F(PlayListCommandsTest, TheListsComeBackInANewWindowUnlessFresh) {
    // The folder has to be set before the window is built, because the kept lists are read during
    // construction. Hence the window made by SetUp is closed and a second one opened.
    state->dataFolder = (folder / "data").string() + "/";
    window.reset();
    OpenWindow();
    ASSERT_NE(window->Persistence(), nullptr);
    DropFiles(List(), {kMedia + "half.wav", kMedia + "plain.mp3"});
    window->TabPopup().Item(1).Click();
    // Ten pixels past the width of one tab lies on the second tab, which becomes the current one.
    Click(window->Tabs(), window->Tabs().ActiveTab().Width() + 10, 5);
    DropFiles(List(), {kMedia + "ten-four.wav"});
    DoubleClick(List(), Row(0).x(), Row(0).y());
    Choose("PlsOptBtn", "SecondLine");
    // The 30-second save writes what changed, and nothing when nothing did.
    const fs::path lists = folder / "data" / "playlists";
    window->Persistence()->SaveTick();
    window.reset(); // waits for the write, and has nothing more to save
    ASSERT_TRUE(fs::exists(lists / "index.ini"));
    // Removing one file serves two checks: its list has to come back empty while the rest loads,
    // and the file must not reappear unless something changed.
    fs::remove(lists / "list0.m3u8");
    OpenWindow();
    EXPECT_EQ(state->model.Count(0), 0) << "the removed list comes back empty";
    window->Persistence()->SaveTick();
    window->Persistence()->SaveAtExit();
    EXPECT_FALSE(fs::exists(lists / "list0.m3u8")) << "nothing changed, nothing written";
    window.reset();
    // A saved row whose file changed since is measured again; the others come back as saved.
    std::ofstream(lists / "list0.m3u8")
        << "#EXTM3U\n#EXTINF:99,Старое имя\n#EXTQUIB:bytes=1;mtime=1\n"
        << kMedia
        << "half.wav\n#EXTINF:1,Как было\n#EXTQUIB:bytes=" << fs::file_size(kMedia + "plain.mp3")
        << ";mtime=" <<
        [] {
            // The stamp is the modification time in nanoseconds, seconds times 1000000000 plus the
            // remainder. It is computed from the real file, so this row matches the disk, while
            // the bytes=1;mtime=1 of the other row does not.
            struct stat st {};
            ::stat((kMedia + "plain.mp3").c_str(), &st);
            return std::to_string(std::int64_t(st.st_mtim.tv_sec) * 1000000000 +
                                  st.st_mtim.tv_nsec);
        }()
        << "\n"
        << kMedia << "plain.mp3\n";

    auto restored = NewState();
    restored->dataFolder = state->dataFolder;
    FakeMainWindow otherHost(*restored);
    PlayListWindow again(*restored, otherHost);
    EXPECT_EQ(again.TabNames(), (std::vector<std::string>{"Default", "New Pls"}));
    EXPECT_EQ(again.CurrentPlayList(), 1);
    EXPECT_EQ(restored->model.CurrentPlayList(), 1);
    // The playing list is restored along with the current tab: the double click in the second tab
    // had made it 1.
    EXPECT_EQ(restored->model.PlayingPlayList, 1);
    EXPECT_EQ(restored->model.Lines(0), (std::vector<std::string>{"Старое имя", "Как было"}))
        << "at once, from the saved titles";
    // Measuring goes on in the background, and its results reach the model through ApplyMeasured.
    // The loop waits at most 500 times 5 milliseconds, so a measurement that does not end fails
    // the check below instead of hanging the test.
    for (int i = 0; i < 500 && again.Persistence()->Measuring(); ++i) {
        again.Persistence()->ApplyMeasured();
        QTest::qWait(5);
    }
    EXPECT_FALSE(again.Persistence()->Measuring());
    EXPECT_EQ(restored->model.Lines(0), (std::vector<std::string>{"half", "Как было"}))
        << "only the changed file is measured again";
    // The saved 99 seconds are replaced by the measured length, as the title is.
    EXPECT_EQ(restored->model.PlayListData[0][0].Time, "00:03");
    EXPECT_EQ(restored->model.Lines(1), (std::vector<std::string>{"ten-four"}));
    EXPECT_EQ(again.CurrentList()->Items(), (std::vector<std::string>{"ten-four"}));
    EXPECT_FALSE(again.Options().secondLine);
    // One line in the normal size takes 17 pixels, so the option switched off earlier was restored
    // with the lists.
    EXPECT_EQ(again.CurrentList()->ItemHeight(), 17);
    again.SwitchToTab(0);
    EXPECT_EQ(again.CurrentList()->Items(), (std::vector<std::string>{"half", "Как было"}));

    auto fresh = NewState();
    fresh->dataFolder = state->dataFolder;
    fresh->fresh = true;
    FakeMainWindow freshHost(*fresh);
    {
        // The window lives in its own block, so that it has been closed, with anything it does on
        // closing, before the kept file is read.
        PlayListWindow started(*fresh, freshHost);
        EXPECT_EQ(started.TabNames(), (std::vector<std::string>{"Default"}));
        EXPECT_EQ(fresh->model.Count(), 0);
        // Without a persistence object there is nothing that could read or overwrite the kept
        // lists, even though the data folder is set.
        EXPECT_EQ(started.Persistence(), nullptr);
    }
    EXPECT_NE(ReadText(folder / "data" / "playlists" / "list1.m3u8").find("ten-four"),
              std::string::npos)
        << "a fresh start leaves the kept lists alone";
}
