/*
 * Drives a real PlayListWindow with mouse, keyboard, wheel and file-drop events and checks the
 * model, the controls, the painted pixels and the calls that reach the fake main window. A global
 * environment prepares the program folder, the application and a silent audio device before the
 * first test. The fixture then builds a fresh state, host and shown window for each test, in that
 * order, because each one refers to those before it. The skin tests at the end build their own
 * windows from altered copies of the default skin instead. Language is shared by the whole
 * process, so a test that switches it has to switch it back.
 */
#include "playlist/PlayListWindow.h"
#include "platform/i18n/Tr.h"

#include "platform/audio/quibaudio.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/i18n/Tr.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget.h"
#include "playback/PlayerEngine.h"
#include "playlist/TrackText.h"
#include "skin/files/BitmapFiles.h"
#include "skin/files/ProgramFolder.h"
#include "skin/files/SkinFileError.h"
#include "skin/logic/InfoBarState.h"
#include "tests/playlist/PlayListWindowSupport.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace playlisttest;

namespace {

// GoogleTest runs SetUp once before all tests. The program folder is set before the application
// starts, and audio opens on the null device, so tracks can play without sound hardware.
class Environment : public testing::Environment {
public:
    void SetUp() override {
        OverrideProgramFolder(kProgram);
        App();
        SkinButton::SetMinimumFade(std::chrono::milliseconds(0));
        ASSERT_TRUE(BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr))
            << QuibAudio_LastError();
    }
    void TearDown() override {
        // Audio ends before the application. The application sits in a function-local static, so
        // without the reset it would be destroyed only after main returns.
        BASS_Free();
        AppHolder().reset();
    }
};
// Registration happens while statics are initialised, ahead of main running the tests. GoogleTest
// takes ownership of the object, so it must not be deleted here.
testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new Environment);

class PlayListWindowTest : public testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<PlayListWindow>(*state, host);
        window->Timer1().SetEnabled(false); // its ticks would scroll the lists under the tests
        window->Show();
        // Input is sent through the native window handle, so the window has to be on the screen
        // first; the pending events are then worked off before a test starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Widget().window()));
        App().ProcessMessages();
    }
    // The window goes first, while the host and the state it refers to are still alive.
    void TearDown() override { window.reset(); }

    // Looked up at each call, because picking another tab makes another list the current one.
    SkinListBox& List() { return *window->CurrentList(); }
    std::vector<std::string> FileNames() {
        std::vector<std::string> names;
        for (int i = 0; i < state->model.Count(); ++i)
            names.push_back(state->model.CurrentItem(i).FileName);
        return names;
    }
    // The list drawn now, as it shows.
    const gfx::Bitmap& Painted() {
        // The surface is read only after a repaint, so changes made straight in the model show in
        // the pixels.
        List().Repaint();
        return List().Surface();
    }
    // Counts exact matches only, in a rectangle whose right and bottom edges are excluded. The
    // colour is converted to the bitmap's pixel form before comparing.
    int CountPixels(const gfx::Rect& r, gfx::Color color) {
        const gfx::Bitmap& s = Painted();
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += s.At(x, y) == gfx::ToPixel(color);
        return n;
    }

    // Members are built in this order and destroyed in reverse, so state must stay above host, and
    // both above window.
    std::unique_ptr<SharedState> state = NewState();
    FakeMainWindow host{*state};
    std::unique_ptr<PlayListWindow> window;
};

TEST_F(PlayListWindowTest, ItsTitleNamesTheProgramInTheCurrentLanguage) {
    EXPECT_EQ(window->Caption(), "Quib - Плейлист");
    EXPECT_EQ(window->Widget().windowTitle().toStdString(), "Quib - Плейлист");
    i18n::SetLanguage(i18n::Language::English);
    EXPECT_EQ(window->Caption(), "Quib - Playlist") << "at once";
    // Put back because later tests in this process compare Russian texts.
    i18n::SetLanguage(i18n::Language::Russian);
    EXPECT_EQ(window->Caption(), "Quib - Плейлист");
}

TEST_F(PlayListWindowTest, StandsFromTheDefaultSkin) {
    EXPECT_EQ(window->Bounds(), gfx::Rect::FromSize(423, 107, 451, 562));
    ASSERT_EQ(window->Lists().size(), 2u) << "one list waits for the next tab";
    EXPECT_EQ(window->FindControl("Plist"), window->Lists()[0]);
    EXPECT_TRUE(window->Lists()[0]->Visible());
    EXPECT_FALSE(window->Lists()[1]->Visible());
    EXPECT_EQ(List().Bounds(), gfx::Rect::FromSize(8, 44, 428, 473));
    EXPECT_EQ(List().ItemHeight(), 30);
    EXPECT_EQ(window->PlsScrollBar().Bounds(), gfx::Rect::FromSize(436, 44, 7, 473));
    ASSERT_EQ(window->Tabs().Tabs().size(), 1u);
    EXPECT_EQ(window->Tabs().Tabs()[0].Caption(), "Default");
    EXPECT_EQ(window->Tabs().ItemIndex(), 0);
    EXPECT_EQ(window->Tabs().Left(), 10);
    EXPECT_EQ(window->Tabs().Top(), 19);

    struct Placed {
        const char* name;
        gfx::Point at;
    };
    // These spots are the ones LayOutPlayList gives for 451 by 562. AddBtn is proved to exist
    // here, which the cast below relies on.
    for (const Placed& p : {Placed{"CloseBtn", {430, 4}}, Placed{"MenuBtn", {7, 4}},
                            Placed{"AddBtn", {16, 533}}, Placed{"QuickSearchBtn", {261, 519}},
                            Placed{"TopPanel", {4, 40}}, Placed{"BottomBar", {0, 550}}}) {
        ui::Control* c = window->FindControl(p.name);
        ASSERT_NE(c, nullptr) << p.name;
        EXPECT_EQ((gfx::Point{c->Left(), c->Top()}), p.at) << p.name;
    }
    EXPECT_EQ(static_cast<SkinButton*>(window->FindControl("AddBtn"))->FrameCount(), 4);

    std::vector<std::string> adds, tabMenu;
    for (const auto& item : window->AddPopup().Items())
        adds.push_back(item->Name() + " " + item->Caption());
    for (const auto& item : window->TabPopup().Items())
        tabMenu.push_back(item->Name() + " " + item->Caption());
    EXPECT_EQ(adds, (std::vector<std::string>{"AddMenu0 Файлы", "AddMenu1 Папку",
                                              "AddMenu2 Плейлист", "AddMenu3 Диск"}));
    EXPECT_EQ(tabMenu,
              (std::vector<std::string>{"RenamePls Переименовать", "NewPls Новый плейлист"}));
    EXPECT_TRUE(window->AddPopup().OwnerDraw());
    EXPECT_EQ(window->FindControl("TabBar")->ContextMenu(), &window->TabPopup());

    // InShape treats a window without a mask as whole, so a false answer also proves that a mask
    // is set.
    EXPECT_FALSE(InShape(*window, 0, 0)) << "the title's corner has the key colour";
    EXPECT_TRUE(InShape(*window, 200, 300));
}

TEST_F(PlayListWindowTest, DroppedFilesAreAddedInOrderAndRowsShowTheirLooks) {
    // The file that does not exist is passed over, leaving three rows from four paths.
    DropFiles(List(), {kMedia + "half.wav", kMedia + "plain.mp3", kMedia + "no-such-file.wav",
                       kMedia + "ten-four.wav"});
    EXPECT_EQ(List().Items(), (std::vector<std::string>{"half", "plain", "ten-four"}));
    EXPECT_EQ(state->model.Lines(0), List().Items());
    EXPECT_EQ(FileNames(), (std::vector<std::string>{kMedia + "half.wav", kMedia + "plain.mp3",
                                                     kMedia + "ten-four.wav"}));

    // Playing and selection are put on different rows, so rows 0, 1 and 2 each show one of the
    // three looks.
    state->model.CurrentTrack = 1;
    List().SetItemIndex(2);
    const int iconWidth = window->ItemIcon().Width();
    // The part of a row behind its text: it starts 4 pixels after the icon and ends 4 before the
    // row's right edge, as LayOutRow divides it.
    auto text = [&](int row) {
        const gfx::Rect r = List().ItemRect(row);
        return gfx::Rect{r.left + iconWidth + 4, r.top, r.right - 4, r.bottom};
    };
    // Sampled 2 pixels inside the text's right edge. The time ends 5 pixels before that edge, so
    // no glyph covers the spot.
    auto background = [&](int row) {
        const gfx::Rect c = text(row);
        return gfx::ToColor(Painted().At(c.right - 2, c.top + 15));
    };
    EXPECT_EQ(background(0), gfx::RGB(0, 0, 0));
    EXPECT_EQ(background(1), gfx::RGB(80, 80, 80)) << "the current track";
    EXPECT_EQ(background(2), gfx::RGB(55, 36, 36)) << "the selection";
    for (int row = 0; row < 3; ++row) {
        const gfx::Rect right = List().ItemRect(row);
        EXPECT_EQ(Painted().At(right.right - 2, right.top + 15), 0u)
            << "the strip right of the text keeps the list's black, row " << row;
    }
    const gfx::Color white = gfx::RGB(255, 255, 255), pink = gfx::RGB(255, 128, 128),
                     grey = gfx::RGB(128, 128, 128);
    EXPECT_GT(CountPixels(text(0), white), 0);
    EXPECT_GT(CountPixels(text(1), white), 0);
    // A selected title is drawn in pink instead of white, so both counts are needed to show that
    // the colour was replaced.
    EXPECT_EQ(CountPixels(text(2), white), 0);
    EXPECT_GT(CountPixels(text(2), pink), 0);
    EXPECT_EQ(CountPixels(text(1), pink), 0);
    EXPECT_GT(CountPixels(text(2), grey), 0) << "the info line";
    // Compared with a pixel of the icon itself, so the check holds for whatever picture the skin
    // brings.
    EXPECT_GT(CountPixels(List().ItemRect(0), gfx::ToColor(window->ItemIcon().At(5, 5))), 0)
        << "the icon";
}

TEST_F(PlayListWindowTest, ANarrowWindowIsCutAsDrawnAndItsTitlesStopShortOfTheTime) {
    window->SetBounds(gfx::Rect::FromSize(window->Left(), window->Top(), 296, 203));
    window->UpdateLayout();
    ASSERT_EQ(window->Width(), 296);
    // Taken after UpdateLayout, since the comparison is with the strips at the new width. A
    // reference cast throws if the control is no SkinPanel, so nothing is read through a wrong
    // type.
    const auto& title = dynamic_cast<SkinPanel&>(*window->FindControl("TopDock")).Picture();
    const auto& bottom = dynamic_cast<SkinPanel&>(*window->FindControl("BottomBar")).Picture();
    // The title's top left pixel is the key colour for both strips.
    const gfx::Pixel key = title.At(0, 0);
    int wrong = 0;
    for (int x = 0; x < window->Width(); ++x) {
        // A pixel belongs to the window exactly when its picture does not have the key colour.
        // Every mismatch counts, whichever way it goes.
        for (int y = 0; y < title.Height(); ++y)
            wrong += InShape(*window, x, y) != (title.At(x, y) != key);
        const int barTop = window->Height() - bottom.Height();
        for (int y = 0; y < bottom.Height(); ++y)
            wrong += InShape(*window, x, barTop + y) != (bottom.At(x, y) != key);
    }
    EXPECT_EQ(wrong, 0) << "pixels whose shape differs from what is drawn";
    EXPECT_FALSE(InShape(*window, window->Width() - 1, 0)) << "the right corner stays round";

    // The record is written before AppendLine makes it a row. The window learns of this direct
    // change only through RepaintCurrentList.
    MusicInfo* record = state->model.PlayListData.Slot(0, 0);
    record->Title = "Исполнитель с длинным именем - и название, которое в узком окне не помещается";
    record->Time = "03:45";
    state->model.AppendLine();
    window->RepaintCurrentList();
    const gfx::Rect row = List().ItemRect(0);
    // The same sum as in LayOutRow: 4 pixels of margin, the time's width, then 5 more.
    const int timeLeft = row.right - 4 - List().Canvas().TextWidth("03:45") - 5;
    // Only the top 13 pixel rows are searched, because the info line begins 17 below the row's top
    // and would mix in its own pixels.
    EXPECT_EQ(CountPixels({timeLeft - 4, row.top, timeLeft, row.top + 13}, gfx::RGB(255, 255, 255)),
              0)
        << "the title ends before the time";
    // Without this check an empty row would pass the one above.
    EXPECT_GT(CountPixels({row.left, row.top, timeLeft - 4, row.top + 13}, gfx::RGB(255, 255, 255)),
              0);
}

TEST_F(PlayListWindowTest, DoubleClickPlaysTheRowOnTheNullDevice) {
    DropFiles(List(), {kMedia + "half.wav", kMedia + "tagged.mp3"});
    // Rows are 30 pixels high, so y = 45 falls in row 1.
    DoubleClick(List(), 50, 45);
    ASSERT_EQ(List().ItemIndex(), 1);
    EXPECT_EQ(state->model.CurrentTrack, 1);
    const MusicInfo& record = state->model.CurrentItem(1);
    ASSERT_FALSE(host.infoBar.empty());
    const std::string line = NowPlayingText(record);
    // The second position is minus 7 pixels for each character and 40 more: a line of 10
    // characters gives -110. Characters are counted as code points, so Cyrillic text is not
    // counted twice.
    EXPECT_EQ(host.infoBar.front(),
              (FakeMainWindow::InfoBarLine{0, -(7 * CountCodePoints(line) + 40), line}));
    EXPECT_EQ(host.played, (std::vector<std::string>{kMedia + "tagged.mp3"}));
    ASSERT_NE(state->player.Channel, 0u);
    EXPECT_EQ(BASS_ChannelIsActive(state->player.Channel), QUIB_ACTIVE_PLAYING);
}

TEST_F(PlayListWindowTest, ThePlayersKeysGoToTheMainWindowFromTheListToo) {
    DropFiles(List(), {kMedia + "half.wav", kMedia + "tagged.mp3"});
    // The window takes the keyboard on a click, without a window manager giving it.
    QTest::mouseClick(&List().Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    App().ProcessMessages();
    QWindow* target = window->Widget().windowHandle();
    QTest::keyClick(target, Qt::Key_M);
    QTest::keyClick(target, Qt::Key_Space);
    QTest::keyClick(target, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(target, Qt::Key_Down); // the list's own: the next row
    App().ProcessMessages();
    // Key presses reported as Other are dropped, so the count covers just the letters and Space
    // sent above.
    std::erase_if(host.playerKeys, [](const ui::KeyEvent& k) { return k.key == ui::Key::Other; });
    ASSERT_EQ(host.playerKeys.size(), 3u) << "Down stays with the list";
    EXPECT_EQ(host.playerKeys[0].letter, 'M');
    EXPECT_EQ(host.playerKeys[1].key, ui::Key::Space);
    EXPECT_EQ(host.playerKeys[2].letter, 'O');
    EXPECT_TRUE(host.playerKeys[2].shift.control);
    EXPECT_TRUE(host.playerKeys[2].shift.shift);
    // The click chose row 0, and Down moved the selection on by one.
    EXPECT_EQ(List().ItemIndex(), 1);
}

TEST_F(PlayListWindowTest, ButtonsSayWhatTheyDoInTheCurrentLanguage) {
    int buttons = 0;
    // Walks all children, so a button added later without a tooltip fails here by name.
    for (ui::Control* child : window->Children())
        if (dynamic_cast<SkinButton*>(child)) {
            ++buttons;
            EXPECT_FALSE(child->Widget().toolTip().isEmpty()) << child->Name();
        }
    EXPECT_GE(buttons, 13);
    ui::Control* close = window->FindControl("CloseBtn");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->Widget().toolTip().toStdString(), "Скрыть плейлист");
    i18n::SetLanguage(i18n::Language::English);
    EXPECT_EQ(close->Widget().toolTip().toStdString(), "Hide the playlist");
    EXPECT_EQ(window->FindControl("AddBtn")->Widget().toolTip().toStdString(), "Add");
    i18n::SetLanguage(i18n::Language::Russian);
    EXPECT_EQ(close->Widget().toolTip().toStdString(), "Скрыть плейлист");
}

TEST_F(PlayListWindowTest, DoubleClickWithoutASelectedRowChangesNothing) {
    DropFiles(List(), {kMedia + "half.wav"});
    // With a single row, 7 is an index that no click could set, so it shows whether anything wrote
    // to CurrentTrack.
    state->model.CurrentTrack = 7;
    List().SetItemIndex(-1);
    // With nothing selected, a click handled directly and a real double click in the empty space
    // must both leave things alone.
    window->ControlClick(List());
    DoubleClick(List(), 50, 300); // below the last row
    EXPECT_EQ(state->model.CurrentTrack, 7);
    EXPECT_TRUE(host.infoBar.empty());
    EXPECT_TRUE(host.played.empty());
}

TEST_F(PlayListWindowTest, DraggingARowMovesItsLineAndRecordTogether) {
    DropFiles(List(), {kMedia + "half.wav", kMedia + "plain.mp3", kMedia + "tagged.ogg",
                       kMedia + "ten-four.wav", kMedia + "ten-five.wav"});
    const std::vector<std::string> lines = List().Items();
    const std::vector<std::string> files = FileNames();
    const std::string time1 = state->model.CurrentItem(1).Time;
    state->model.CurrentTrack = 3;

    // With 30-pixel rows, y = 45 is row 1 and y = 100 is row 3; five rows end at 150, so 300 lies
    // below them all.
    Press(List(), 50, 45); // row 1
    Move(List(), 50, 60);
    Move(List(), 50, 100); // over row 3: the insertion mark on its second pixel row
    const int markY = List().ItemRect(3).top + 1;
    // Read from the surface without Painted(), so the check sees what the move itself drew and not
    // a fresh repaint.
    for (int x : {0, 200, List().Width() - 1})
        EXPECT_EQ(List().Surface().At(x, markY), 0xFFFFFFu) << x;
    Move(List(), 50, 300); // below the last row: no mark stays
    App().ProcessMessages();
    EXPECT_NE(Painted().At(200, markY), 0xFFFFFFu);
    Release(List(), 50, 300);

    // Released below the last row, the dragged row goes to the end and the ones after it each move
    // up by one.
    EXPECT_EQ(List().Items(),
              (std::vector<std::string>{lines[0], lines[2], lines[3], lines[4], lines[1]}));
    EXPECT_EQ(FileNames(),
              (std::vector<std::string>{files[0], files[2], files[3], files[4], files[1]}));
    EXPECT_EQ(state->model.Lines(0), List().Items());
    EXPECT_EQ(state->model.CurrentItem(4).Time, time1);
    EXPECT_EQ(List().ItemIndex(), 4) << "the moved row stays selected";
    // The index stays 3, so it now names the file that stood in row 4 before the move.
    EXPECT_EQ(state->model.CurrentTrack, 3) << "a move does not change the current track";
}

// Adds one file 20 times; repeated paths in a drop are all kept. The list is 473 high and shows 15
// whole rows, so 5 overflow, a number the tests below count on.
class LongPlayListTest : public PlayListWindowTest {
protected:
    void SetUp() override {
        PlayListWindowTest::SetUp();
        DropFiles(List(), std::vector<std::string>(20, kMedia + "half.wav"));
        ASSERT_EQ(List().Count(), 20);
    }
};

TEST_F(LongPlayListTest, TheThumbShowsOnlyWhileTheRowsOverflowTheList) {
    ASSERT_TRUE(window->PlsScrollBar().ShowSlider());
    // Item 1 of the tab menu makes a new playlist and leaves the shown one in place, so the next
    // click has to pick its tab.
    window->TabPopup().Item(1).Click();
    // Ten pixels past the active tab's width lands on the second tab.
    Click(window->Tabs(), window->Tabs().ActiveTab().Width() + 10, 5);
    ASSERT_EQ(window->CurrentPlayList(), 1);
    EXPECT_FALSE(window->PlsScrollBar().ShowSlider()) << "an empty playlist shown";
    Click(window->Tabs(), 10, 5);
    EXPECT_TRUE(window->PlsScrollBar().ShowSlider());
    // Clearing the model does not go through the window, so the thumb is looked at only after the
    // repaint.
    state->model.ClearLines(); // as a drop of a file that cannot be measured leaves it
    window->RepaintCurrentList();
    EXPECT_FALSE(window->PlsScrollBar().ShowSlider()) << "the list emptied";
}

TEST_F(LongPlayListTest, TheScrollBarFollowsAddingAndTheWheel) {
    EXPECT_EQ(window->PlsScrollBar().Max(), 5) << "20 rows, 15 of them visible";
    EXPECT_TRUE(window->PlsScrollBar().ShowSlider());
    // One notch towards the user moves the list by one row. The list, the scroll bar and the kept
    // scroll position must agree after each step.
    Wheel(List(), -1);
    EXPECT_EQ(List().TopIndex(), 1);
    EXPECT_EQ(window->PlsScrollBar().Position(), 1);
    EXPECT_EQ(window->Scroll().ScrollPos, 1);
    Wheel(List(), -1);
    Wheel(List(), 1);
    EXPECT_EQ(List().TopIndex(), 1);
    EXPECT_EQ(window->PlsScrollBar().Position(), 1);
}

TEST_F(LongPlayListTest, DraggingAtTheEdgesScrollsOneRowPerMove) {
    List().SetTopIndex(3);
    Press(List(), 50, 45);
    // A first move inside the list gets the drag going; the moves near the edges then scroll.
    Move(List(), 50, 70);
    Move(List(), 50, 4);
    EXPECT_EQ(List().TopIndex(), 2);
    // Each move event scrolls once more, even when the pointer has shifted by only a pixel: 3, 2,
    // 1.
    Move(List(), 51, 3);
    EXPECT_EQ(List().TopIndex(), 1);
    // Four pixels from the bottom edge scrolls the other way, back to 2.
    Move(List(), 50, List().Height() - 4);
    EXPECT_EQ(List().TopIndex(), 2);
    Release(List(), 50, List().Height() - 4);
}

TEST_F(LongPlayListTest, Timer1ScrollsDownWhileItCanThenStops) {
    // The fixture switched the timer off; it is on again so that the test can see the handler stop
    // it.
    window->Timer1().SetEnabled(true);
    window->StartupScrollTick();
    window->StartupScrollTick();
    EXPECT_EQ(List().TopIndex(), 2);
    EXPECT_TRUE(window->Timer1().Enabled());
    // Five ticks in all bring the top row to 20 - 15 = 5. The timer is still on then, because only
    // a tick that finds nothing left to scroll turns it off.
    for (int tick = 0; tick < 3; ++tick)
        window->StartupScrollTick();
    EXPECT_EQ(List().TopIndex(), 5) << "the last row is in view";
    EXPECT_TRUE(window->Timer1().Enabled());
    window->StartupScrollTick();
    EXPECT_EQ(List().TopIndex(), 5);
    EXPECT_FALSE(window->Timer1().Enabled()) << "it can go no further";
}

TEST_F(PlayListWindowTest, Timer1StopsAtOnceWhenAllRowsAreInView) {
    DropFiles(List(), std::vector<std::string>(2, kMedia + "half.wav"));
    ASSERT_EQ(List().Count(), 2);
    window->Timer1().SetEnabled(true);
    window->StartupScrollTick();
    EXPECT_EQ(List().TopIndex(), 0);
    EXPECT_FALSE(window->Timer1().Enabled());
}

TEST_F(PlayListWindowTest, Timer1RunsFromCreationAndStopsOnAnEmptyList) {
    auto freshState = NewState();
    // A second window is needed, since the fixture has already stopped the timer of its own. Its
    // state is declared first and so outlives it.
    auto fresh = std::make_unique<PlayListWindow>(*freshState, host);
    EXPECT_TRUE(fresh->Timer1().Enabled());
    EXPECT_EQ(fresh->Timer1().Interval(), 1000);
    fresh->StartupScrollTick();
    EXPECT_FALSE(fresh->Timer1().Enabled());
}

TEST_F(PlayListWindowTest, ResizeGripKeepsTheLimitsAndLaysTheWindowOutAgain) {
    ui::Control& grip = *window->FindControl("BottomBar");
    Press(grip, 200, 6);
    // From 451 by 562 this gives 301 by 262, inside the limits of 292 and 201.
    Move(grip, 50, -294); // 150 narrower, 300 lower
    Move(grip, 30, -294); // would make it 281 wide: refused
    Release(grip, 30, -294);
    EXPECT_EQ(window->Bounds(), gfx::Rect::FromSize(423, 107, 301, 262));
    // Follows from the new size: 301 - 23 = 278 wide, and 262 - 12 - 33 - 44 = 173 high.
    EXPECT_EQ(List().Bounds(), gfx::Rect::FromSize(8, 44, 278, 173));
    EXPECT_EQ(window->PlsScrollBar().Bounds(), gfx::Rect::FromSize(286, 44, 7, 173));
    EXPECT_EQ(window->FindControl("BottomBar")->Top(), 250);
    EXPECT_EQ(window->FindControl("AddBtn")->Top(), 233);
    EXPECT_EQ(window->FindControl("CloseBtn")->Left(), 280);
    EXPECT_FALSE(window->PlsScrollBar().ShowSlider());
    EXPECT_TRUE(InShape(*window, 150, 240)) << "the shape follows the new size";
    // Below the new height of 262, but inside the old one, so a mask left from the old size would
    // fail here.
    EXPECT_FALSE(InShape(*window, 150, 300));
}

TEST_F(PlayListWindowTest, ManyPlaylistsScrollTheTabStripAndANewTabComesIntoView) {
    ui::Control& previous = *window->FindControl("TCPBtn");
    ui::Control& next = *window->FindControl("TCNBtn");
    SkinTabs& tabs = window->Tabs();
    EXPECT_EQ(tabs.ContextMenu(), &window->TabPopup()) << "a tab offers the tab bar's menu";
    for (int i = 0; i < 11; ++i) {
        window->TabPopup().Item(1).Click();
        EXPECT_LE(tabs.Left() + tabs.Width(), previous.Left()) << "the arrows stay free";
        // The last pixel of the strip must belong to the last tab, whose index is one less than
        // the count.
        EXPECT_EQ(tabs.TabAt(tabs.Width() - 1), tabs.CountItem() - 1) << "the new tab is in view";
    }
    ASSERT_EQ(state->model.PlayListCount(), 12);
    const int first = tabs.FirstTab();
    // Some tabs must be scrolled out on the left, or the click on the left arrow would have
    // nowhere to go.
    ASSERT_GT(first, 0);
    Click(previous, 3, 3);
    EXPECT_EQ(tabs.FirstTab(), first - 1);
    Click(tabs, 3, 3);
    EXPECT_EQ(window->CurrentPlayList(), first - 1) << "the tab at the left edge is picked";
    Click(next, 3, 3);
    EXPECT_EQ(tabs.FirstTab(), first);
}

TEST_F(PlayListWindowTest, NewPlaylistsGetTabsAndTabsSwitchTheList) {
    DropFiles(List(), {kMedia + "half.wav", kMedia + "plain.mp3"});
    state->model.CurrentTrack = 0;
    window->TabPopup().Item(1).Click();
    window->TabPopup().Item(1).Click();
    window->TabPopup().Item(0).Click(); // renaming opens an edit field, the tabs stay
    ASSERT_EQ(window->Tabs().Tabs().size(), 3u);
    EXPECT_EQ(window->Tabs().Tabs()[2].Caption(), "New Pls");
    EXPECT_EQ(window->Tabs().ItemIndex(), 0) << "the shown playlist stays";
    EXPECT_EQ(state->model.PlayListCount(), 3);
    // Three playlists and one spare list for the next tab.
    EXPECT_EQ(window->Lists().size(), 4u);

    const int tabWidth = window->Tabs().ActiveTab().Width();
    Click(window->Tabs(), tabWidth + 10, 5);
    EXPECT_EQ(window->CurrentPlayList(), 1);
    EXPECT_EQ(state->model.CurrentPlayList(), 1);
    EXPECT_FALSE(window->Lists()[0]->Visible());
    EXPECT_TRUE(window->Lists()[1]->Visible());
    DropFiles(List(), {kMedia + "ten-four.wav"});
    EXPECT_EQ(List().Items(), (std::vector<std::string>{"ten-four"}));
    EXPECT_EQ(state->model.Count(0), 2);
    const gfx::Rect row = List().ItemRect(0);
    // Six pixels from the row's edge is 2 inside the text part. Nothing was played in this
    // playlist, yet its row 0 has the playing look because CurrentTrack is 0.
    EXPECT_EQ(gfx::ToColor(Painted().At(row.right - 6, row.top + 15)), gfx::RGB(80, 80, 80))
        << "CurrentTrack is one index for every playlist";

    Click(window->Tabs(), 10, 5);
    EXPECT_EQ(state->model.CurrentPlayList(), 0);
    EXPECT_EQ(List().Items(), (std::vector<std::string>{"half", "plain"}));
}

TEST_F(PlayListWindowTest, CloseButtonHidesTheWindowAndAddButtonOpensItsMenu) {
    bool opened = false;
    // Queued before the click, because the menu keeps the click from returning while it is open.
    // The timer fires inside that wait, notes that the menu is open and closes it, and only then
    // does the test go on.
    QTimer::singleShot(0, [&] {
        opened = window->AddPopup().IsOpen();
        window->AddPopup().CloseMenu();
    });
    ui::Control& add = *window->FindControl("AddBtn");
    Click(add, 5, 5);
    EXPECT_TRUE(opened);
    Click(*window->FindControl("CloseBtn"), 5, 5);
    EXPECT_FALSE(window->Visible());
}

TEST_F(PlayListWindowTest, DocksToTheMainWindowWhenMoved) {
    host.bounds = gfx::Rect::FromSize(20, 150, 291, 135);
    // The main window's right edge is 20 + 291 = 311. A left edge at 318 is 7 pixels away and the
    // top, 160, lies beside that window, so it docks.
    window->SetPosition(318, 160);
    EXPECT_EQ(window->Left(), 311);
    ui::Control& title = *window->FindControl("TopDock");
    Press(title, 100, 5);
    // Sent with MoveHeld because the title moves along with the pointer. From 311, 160 the window
    // reaches 361, 163, which is 50 pixels from the dock and out of its reach.
    MoveHeld(title, 150, 8); // 50 right, 3 down
    Release(title, 100, 5);  // where the pointer now lies in the moved title
    EXPECT_EQ((gfx::Point{window->Left(), window->Top()}), (gfx::Point{361, 163}));
}

// A program folder with a copy of the default skin that a test may change.
class SkinCopy {
public:
    // The process id separates test processes, and the counter separates the copies that one
    // process makes in its loops.
    SkinCopy() {
        root_ = std::filesystem::temp_directory_path() /
                ("quib-plswin-" + std::to_string(::getpid()) + "-" + std::to_string(++count_));
        // A test that ends the program leaves its copy behind; a later process may get its id.
        std::filesystem::remove_all(root_);
        // The parent folder has to exist first, since a recursive copy creates only the target
        // folder itself.
        std::filesystem::create_directories(root_ / "Skins");
        std::filesystem::copy(kProgram + "Skins/MainSkin", root_ / "Skins/MainSkin",
                              std::filesystem::copy_options::recursive);
    }
    ~SkinCopy() { std::filesystem::remove_all(root_); }
    // The closing slash is part of the format: paths are made by appending "Skins/..." directly,
    // as with kProgram above.
    std::string Folder() const { return root_.string() + "/"; }
    std::string Skin(const std::string& name) const {
        return (root_ / "Skins/MainSkin" / name).string();
    }
    // Removing a name that is not there is no error, so the name must match a file of the copied
    // skin or the test runs with a complete one.
    void Remove(const std::string& name) const { std::filesystem::remove(Skin(name)); }
    void Write(const std::string& name, const gfx::Bitmap& picture) const {
        gfx::WriteBmpFile(Skin(name), picture);
    }

private:
    std::filesystem::path root_;
    static inline int count_ = 0;
};

TEST(PlayListWindowSkin, TheTitlesCornerColourCutsOnlyTheTwoStrips) {
    constexpr gfx::Pixel magenta = 0xFF00FF, grey = 0x606060;
    SkinCopy skin;
    gfx::Bitmap title(451, 19, grey);
    // This corner pixel makes magenta the key colour. The other magenta spots then show where the
    // key counts: in the title and the bottom bar, but not in the left bar.
    title.Set(0, 0, magenta);
    title.Set(100, 5, magenta);
    skin.Write("PlsTopDock_skin.bmp", title);
    gfx::Bitmap bottom(451, 12, grey);
    bottom.Set(50, 3, magenta);
    skin.Write("PlsBottomBar_skin.bmp", bottom);
    skin.Write("PlsLeftBar_skin.bmp", gfx::Bitmap(4, 1200, magenta));

    auto state = NewState(skin.Folder());
    FakeMainWindow host(*state);
    PlayListWindow window(*state, host);
    EXPECT_FALSE(InShape(window, 0, 0));
    EXPECT_FALSE(InShape(window, 100, 5));
    EXPECT_TRUE(InShape(window, 101, 5));
    // The bottom bar starts at 562 - 12 = 550, so row 3 of its picture is row 553 of the window.
    EXPECT_FALSE(InShape(window, 50, 550 + 3));
    EXPECT_TRUE(InShape(window, 51, 550 + 3));
    EXPECT_TRUE(InShape(window, 2, 300)) << "magenta between the strips stays";
}

TEST(PlayListWindowSkin, MissingPicturesEitherStopTheWindowOrLeaveEmptyPieces) {
    for (const char* required : {"PlsTopDock_skin.bmp", "PlsBottomBar_skin.bmp", "switch_on.bmp",
                                 "ActiveTab_skin.bmp", "PlaylistScroll_thumb.bmp"}) {
        // A new copy in each pass, so exactly one picture is missing at a time.
        SkinCopy skin;
        skin.Remove(required);
        auto state = NewState(skin.Folder());
        FakeMainWindow host(*state);
        EXPECT_THROW(std::make_unique<PlayListWindow>(*state, host), SkinFileError) << required;
    }
    SkinCopy skin;
    for (const char* lenient :
         {"TabCtrl_skin.bmp", "TopPanel_skin.bmp", "BottomPanel_skin.bmp", "DelBtn_skin.bmp"})
        skin.Remove(lenient);
    auto state = NewState(skin.Folder());
    FakeMainWindow host(*state);
    PlayListWindow window(*state, host);
    // All four pictures are gone at once here. The list fills the space from 19 + 21 = 40 down to
    // the bottom bar at 550, which makes 510.
    EXPECT_EQ(window.CurrentList()->Bounds(), gfx::Rect::FromSize(8, 40, 428, 510))
        << "no top panel above and no bottom panel below the list";
    // The button still exists and can be found; it just has no width.
    EXPECT_EQ(window.FindControl("DelBtn")->Width(), 0);
}

TEST(PlayListWindowSkin, AMissingSideBarStopsTheWindowNamingTheFile) {
    for (const char* strict : {"PlsLeftBar_skin.bmp", "PlsRightBar_skin.bmp", "PlsLBrdr_skin.bmp",
                               "PlsRBrdr_skin.bmp"}) {
        SkinCopy skin;
        skin.Remove(strict);
        auto state = NewState(skin.Folder());
        FakeMainWindow host(*state);
        // Written as try and catch because the message is examined too. An exception of another
        // type is not caught here and fails the test through GoogleTest.
        try {
            PlayListWindow window(*state, host);
            ADD_FAILURE() << strict << ": the window stood without it";
        } catch (const SkinFileError& e) {
            // The message must hold the full path inside this copy, not just the picture's name.
            EXPECT_NE(std::string(e.what()).find(skin.Skin(strict)), std::string::npos) << e.what();
        }
    }
}

} // namespace
