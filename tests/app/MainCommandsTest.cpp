// The main window's commands through real input: keys, the menus' entries, mute heard in the
// null output's mix, the folder intake, the sleep timer on a manual clock, the windows the
// commands open and the switch of language.

#include "app/FileInfoWindow.h"
#include "app/IntakeProgress.h"
#include "app/SleepNotice.h"
#include "app/TextWindow.h"
#include "platform/audio/quibaudio_null.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/TextField.h"
#include "skin/controls/SkinMenu.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/platform/session/PrivateBus.h"

#include <QTest>

#include <cmath>
#include <fstream>

using namespace quib;
using namespace mainwindowtest;

namespace {

// Adds real key presses, a loudness measurement and tooltip texts to the shared fixture. Playback
// runs on the null output's manual clock, so a track advances when a test renders audio.
class MainCommandsTest : public MainWindowTest {
protected:
    // The language is set outside the window and would outlast it; a test that switched to English
    // would otherwise change the captions the next test expects.
    void TearDown() override {
        i18n::SetLanguage(i18n::Language::Russian);
        MainWindowTest::TearDown();
    }

    // The key goes to the native window, so Qt routes it as it would a real press instead of
    // handing it to a chosen widget. Pump then lets whatever the command posted run before the
    // caller checks.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form_->Widget().windowHandle(), static_cast<Qt::Key>(key), modifiers);
        Pump();
    }
    QuibBytes Position() const { return BASS_ChannelGetPosition(Channel(), QUIB_POS_BYTE); }
    // Loudness (RMS) of what the null output mixes over the next `seconds`.
    float Heard(double seconds) {
        // Frames are counted at 44100 a second with two samples each: 0.2 s gives 8820 frames and
        // a buffer of 17640 floats. The capture has to start before the rendering whose output it
        // takes.
        const auto frames = static_cast<std::uint32_t>(seconds * 44100);
        EXPECT_TRUE(QuibNull_StartCapture(frames));
        RenderSeconds(seconds);
        std::vector<float> mix(2 * static_cast<std::size_t>(frames));
        const std::uint32_t got = QuibNull_TakeCapture(mix.data(), frames);
        QuibNull_StartCapture(0);
        double sum = 0;
        for (std::uint32_t i = 0; i < 2 * got; ++i)
            sum += double(mix[i]) * mix[i];
        // The mean is taken over the samples really received, both channels together. With no
        // frames the result is 0, which avoids a division by zero.
        return got ? static_cast<float>(std::sqrt(sum / (2.0 * got))) : 0.0f;
    }
    std::string ToolTip(const char* button) {
        return Button(button).Widget().toolTip().toStdString();
    }
};

TEST_F(MainCommandsTest, PlayWithoutAStreamStartsTheSelectedOrCurrentRow) {
    AddThree();
    ClickAt(Button("PlayBtn"));
    EXPECT_TRUE(Playing()) << "nothing selected: CurrentTrack's row, 0";
    EXPECT_EQ(shared_.model.CurrentTrack, 0);
    EXPECT_FALSE(Button("PlayBtn").secondPair);

    // A new window over the same shared model: the three tracks stay, while Space has to choose a
    // row anew. CurrentTrack and the selection differ on purpose to show which of them wins.
    form_.reset();
    MakeForm();
    shared_.model.CurrentTrack = 1;
    playList_.selectedRow = 2;
    Key(Qt::Key_Space);
    EXPECT_TRUE(Playing());
    EXPECT_EQ(shared_.model.CurrentTrack, 2) << "the selected row comes first";

    // A stream that played to its end counts as none.
    RenderSeconds(2.5);
    Pump();
    // Row 2 is the last of three and the track lasts 2 s, so after 2.5 s it has ended and no other
    // row follows.
    ASSERT_FALSE(Playing());
    // With no selection and CurrentTrack at 7 in a list of three, neither names a usable row, and
    // playback falls back to row 0.
    playList_.selectedRow = -1;
    shared_.model.CurrentTrack = 7; // beyond the list after its end
    Key(Qt::Key_Space);
    EXPECT_TRUE(Playing());
    EXPECT_EQ(shared_.model.CurrentTrack, 0);
}

TEST_F(MainCommandsTest, TransportKeysDriveThePlayer) {
    AddThree();
    Key(Qt::Key_X);
    ASSERT_TRUE(Playing());
    EXPECT_EQ(shared_.model.CurrentTrack, 0);
    Key(Qt::Key_B);
    EXPECT_EQ(shared_.model.CurrentTrack, 1);
    Key(Qt::Key_Z);
    EXPECT_EQ(shared_.model.CurrentTrack, 0);
    // Changing tracks leaves the previous stream fading out; waiting for it keeps that fade out of
    // the pause checks below.
    ASSERT_TRUE(FadeDone());

    Key(Qt::Key_C);
    EXPECT_FALSE(Playing());
    Key(Qt::Key_C);
    EXPECT_FALSE(Playing()) << "C only pauses";
    Key(Qt::Key_X);
    EXPECT_TRUE(Playing());
    Key(Qt::Key_X);
    EXPECT_TRUE(Playing()) << "X only plays";
    Key(Qt::Key_Space);
    EXPECT_FALSE(Playing());
    Key(Qt::Key_Space);
    EXPECT_TRUE(Playing());

    // Seeking by 5 s both ways, held to the track; the track is 2 s long.
    RenderSeconds(0.5);
    // About half a second has been played, so going back 5 s would land before the start and is
    // held at 0.
    Key(Qt::Key_Left);
    EXPECT_EQ(Position(), 0u);
    Key(Qt::Key_Right);
    const QuibBytes length = BASS_ChannelGetLength(Channel(), QUIB_POS_BYTE);
    EXPECT_LT(Position(), length);
    // 4 * 44100 / 10 is 17640 bytes, a tenth of a second at 4 bytes a frame. Going 5 s forward
    // from 0 would pass the 2 s track's end, so the position must stop within its last tenth yet
    // stay below the length.
    EXPECT_GT(Position(), length - 4 * 44100 / 10) << "near the end";
    EXPECT_EQ(form_->SeekBar().Position(), static_cast<int>(Position()));

    Key(Qt::Key_V);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(Position(), 0u);
}

TEST_F(MainCommandsTest, VolumeKeysMoveTheBarAndTheMasterVolume) {
    // The steps below count from full volume, so a level left over from elsewhere would break
    // them.
    ASSERT_NEAR(BASS_GetVolume(), 1.0f, 1e-4);
    // Copies the pixels out, so that the picture kept in before stays as it was when the bar is
    // redrawn.
    const auto pixels = [this] {
        const auto p = form_->VolumeBar().Surface().Pixels();
        return std::vector<gfx::Pixel>(p.begin(), p.end());
    };
    const std::vector<gfx::Pixel> before = pixels();
    Key(Qt::Key_Down);
    EXPECT_NEAR(BASS_GetVolume(), 0.95f, 1e-4);
    EXPECT_NE(pixels(), before) << "the bar shows it";
    // One press moves the volume by 0.05. From 0.95, 19 presses reach zero and the other six must
    // hold it there; the single Up that follows then gives 0.05, which shows that the surplus
    // presses were not stored up.
    for (int i = 0; i < 25; ++i)
        Key(Qt::Key_Down);
    EXPECT_EQ(BASS_GetVolume(), 0.0f);
    Key(Qt::Key_Up);
    EXPECT_NEAR(BASS_GetVolume(), 0.05f, 1e-4);
}

TEST_F(MainCommandsTest, MuteSilencesTheMixAndUnmuteBringsTheToneBack) {
    Add("tone-440-2s.wav");
    // A level below full, so that an unmute which simply restored 1.0 would fail the checks of
    // 0.8.
    BASS_SetVolume(0.8f);
    Key(Qt::Key_Space);
    ASSERT_TRUE(Playing());
    const float tone = Heard(0.2);
    EXPECT_GT(tone, 0.01f);

    Key(Qt::Key_M);
    EXPECT_TRUE(form_->Muted());
    EXPECT_TRUE(Button("MuteBtn").secondPair) << "the switch shows the state";
    Heard(0.05); // the output ramps its master volume down
    EXPECT_LT(Heard(0.2), 1e-4f);
    EXPECT_NEAR(form_->MasterVolume(), 0.8f, 1e-6) << "the level is kept";

    // Pause and resume while muted: the resume ramp aims at the kept level.
    Key(Qt::Key_Space);
    Key(Qt::Key_Space);
    ClickAt(Button("MuteBtn"));
    EXPECT_FALSE(form_->Muted());
    EXPECT_FALSE(Button("MuteBtn").secondPair);
    EXPECT_NEAR(BASS_GetVolume(), 0.8f, 1e-6);
    // Lets the output's ramp back to the restored level pass, so that the measurement after it
    // hears the settled loudness.
    Heard(0.05);
    // The resume ramp brought the stream to the master level: 0.8 of the first loudness.
    EXPECT_GT(Heard(0.2), 0.7f * tone);

    // Moving the volume bar unmutes.
    Key(Qt::Key_M);
    ASSERT_TRUE(form_->Muted());
    // The pointer position sets the level at a hundredth per pixel: x = 30 gives about 0.30. The
    // tolerance of 0.011 allows for one pixel of rounding.
    QTest::mouseMove(&form_->VolumeBar().Widget(), QPoint(30, 5));
    ClickAt(form_->VolumeBar(), 30, 5);
    EXPECT_FALSE(form_->Muted());
    EXPECT_FALSE(Button("MuteBtn").secondPair);
    EXPECT_NEAR(BASS_GetVolume(), 0.30f, 0.011f);
}

TEST_F(MainCommandsTest, AfterAChangeOfSkinTheNewBarStillUnmutesAndTheWindowsTakeItsColours) {
    form_->ShowHelp();
    Key(Qt::Key_M);
    // The mute state has to outlive the controls: after the reload the button must show it again,
    // and the volume bar must still be connected so that a click on it unmutes. Both are fetched
    // from the form anew for that reason.
    form_->ReloadSkin();
    EXPECT_TRUE(form_->Muted());
    EXPECT_TRUE(Button("MuteBtn").secondPair) << "the switch keeps its state";
    QTest::mouseMove(&form_->VolumeBar().Widget(), QPoint(40, 5));
    ClickAt(form_->VolumeBar(), 40, 5);
    EXPECT_FALSE(form_->Muted());
    EXPECT_FALSE(Button("MuteBtn").secondPair);
    EXPECT_NEAR(BASS_GetVolume(), 0.40f, 0.011f);

    // The expected palette is worked out here from the same two skin bitmaps, independently of the
    // window.
    const SkinPalette palette = PaletteOf(LoadBitmapFile(folder_.Skin("main.bmp")),
                                          LoadBitmapFile(folder_.Skin("SeekBar_sel.bmp")));
    EXPECT_EQ(form_->HelpWindow()->Palette(), palette);
    // The palette alone could be stored without a repaint; the pixel shows that the open help page
    // was drawn in the new colours.
    EXPECT_EQ(form_->HelpWindow()->Page().Surface().At(1, 1), gfx::ToPixel(palette.window));
}

TEST_F(MainCommandsTest, KeysOpenTheDialogsTheWindowsAndQuit) {
    int filesAsked = 0;
    int foldersAsked = 0;
    // The callbacks stand in for the system dialogs, which would wait for a user. An empty list,
    // or an empty optional for the folder, is the answer of a cancelled dialog, so nothing is
    // added to the playlist.
    form_->BrowseForFiles = [&](const ui::OpenFileOptions&) {
        ++filesAsked;
        return std::vector<std::string>{};
    };
    form_->BrowseForFolder = [&](const ui::FolderOptions& options) {
        ++foldersAsked;
        EXPECT_EQ(options.title, "Открыть папку");
        return std::optional<std::string>();
    };
    Key(Qt::Key_O, Qt::ControlModifier);
    // Adding Shift must choose the folder dialog instead of the file dialog; both counts staying
    // at 1 shows that neither shortcut sets off the other as well.
    Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(filesAsked, 1);
    EXPECT_EQ(foldersAsked, 1);

    Key(Qt::Key_F1);
    ASSERT_NE(form_->HelpWindow(), nullptr);
    EXPECT_TRUE(form_->HelpWindow()->Visible());
    EXPECT_EQ(form_->HelpWindow()->Caption(), "Справка");
    bool listsSpace = false;
    bool listsEnter = false;
    // The rows are searched instead of read by index, so the help text may be reordered or
    // extended without breaking this check.
    for (const TextRow& row : form_->HelpWindow()->Rows()) {
        listsSpace = listsSpace || (row.left == "Пробел" && row.right == "воспроизведение / пауза");
        listsEnter = listsEnter || (row.left == "Enter" && row.right == "играет выбранную строку");
    }
    EXPECT_TRUE(listsSpace) << "the player's keys";
    EXPECT_TRUE(listsEnter) << "the playlist window's keys";

    // File information needs a track to describe: with an empty list no window is created, as the
    // menu test shows.
    Add("tone-440-2s.ogg");
    Key(Qt::Key_I, Qt::ControlModifier);
    ASSERT_NE(form_->FileInfo(), nullptr);
    EXPECT_TRUE(form_->FileInfo()->Visible());
    // Escape closes them as their close boxes do, which a desktop without a window manager
    // does not draw.
    for (ui::Window* window :
         std::initializer_list<ui::Window*>{form_->HelpWindow(), form_->FileInfo()}) {
        QTest::keyClick(&window->Widget(), Qt::Key_Escape);
        EXPECT_FALSE(window->Visible()) << window->Caption();
    }

    Key(Qt::Key_Q, Qt::ControlModifier);
    // The fixture's close handler counts the request and refuses it, so Ctrl+Q leaves the window
    // alive for the teardown.
    EXPECT_EQ(closeRequests_, 1);
}

TEST_F(MainCommandsTest, MenuEntriesRunTheirCommands) {
    int filesAsked = 0;
    int foldersAsked = 0;
    form_->BrowseForFiles = [&](const ui::OpenFileOptions&) {
        ++filesAsked;
        return std::vector<std::string>{};
    };
    form_->BrowseForFolder = [&](const ui::FolderOptions&) {
        ++foldersAsked;
        return std::optional<std::string>();
    };
    SkinPopupMenu& menu = form_->MainPopup();
    // Entries are addressed by their position in the menu, so inserting or moving one shifts the
    // numbers used here and in the loop below.
    menu.Item(3).Click();
    menu.Item(4).Click();
    EXPECT_EQ(filesAsked, 1);
    EXPECT_EQ(foldersAsked, 1);
    menu.Item(1).Click();
    EXPECT_TRUE(form_->HelpWindow()->Visible());
    menu.Item(14).Click();
    ASSERT_NE(form_->HotKeysWindow(), nullptr);
    EXPECT_TRUE(form_->HotKeysWindow()->Visible());
    // The window lists the same key table that the shortcuts come from, with one row more: 14
    // entries make 15 rows.
    EXPECT_EQ(form_->HotKeysWindow()->Rows().size(), 1 + PlayerKeyTable().size());
    menu.Item(6).Click(); // no file: no window
    EXPECT_EQ(form_->FileInfo(), nullptr);

    // The submenus open where the pointer is; close each from inside it.
    for (int entry : {7, 10, 15}) {
        bool opened = false;
        // The closing has to be scheduled before the click, because the click on the entry returns
        // after the submenu has been closed. By then the timer has run, so opened can be checked
        // straight away.
        QTimer::singleShot(50, [&] {
            for (SkinPopupMenu* sub :
                 {&form_->SleepPopup(), &form_->UtilitiesPopup(), &form_->LanguagePopup()})
                if (sub->IsOpen()) {
                    opened = true;
                    sub->CloseMenu();
                }
        });
        menu.Item(entry).Click();
        EXPECT_TRUE(opened) << entry;
    }
}

TEST_F(MainCommandsTest, ARightClickOnTheFaceOpensTheMainMenu) {
    bool wasOpen = false;
    QTimer::singleShot(50, [&] {
        // Read before CloseMenu, after which the answer would be false whether or not the click
        // had opened the menu.
        wasOpen = form_->MainPopup().IsOpen();
        form_->MainPopup().CloseMenu();
    });
    QTest::mouseClick(&form_->MainImg().Widget(), Qt::RightButton, Qt::NoModifier,
                      QPoint(150, 125));
    Pump();
    EXPECT_TRUE(wasOpen);
}

TEST_F(MainCommandsTest, SwitchingTheVisualisationOffShowsTheBackground) {
    // The window is destroyed and built again after the copying, so that it starts with the
    // plug-ins already in Vis/; the fixture's own folder begins without them.
    form_.reset();
    if (!folder_.CopyPlugins())
        GTEST_SKIP() << "no plug-ins built in " << QUIB_PROGRAM_DIR;
    MakeForm();
    const gfx::Bitmap& background = form_->Vis().VisBackground();
    // The box counts as showing the background when every background pixel is found at the same
    // place in it; a single drawn pixel is enough for false.
    const auto showsBackground = [&] {
        const gfx::Bitmap& box = form_->Analyz().Surface();
        for (int y = 0; y < background.Height(); ++y)
            for (int x = 0; x < background.Width(); ++x)
                if (box.At(x, y) != background.At(x, y))
                    return false;
        return true;
    };
    form_->VisPopup().Item(1).Click();
    Add("tone-440-2s.wav");
    Key(Qt::Key_Space);
    // The module needs sound to draw: without rendered audio the tick could leave the background
    // as it was, and the check that something was drawn would fail.
    RenderSeconds(0.5);
    form_->RunVisTick();
    ASSERT_FALSE(showsBackground());
    // Calls the opening handler directly, which refreshes the captions and their bullet without
    // showing the menu and waiting for it to close.
    const auto openVisMenu = [&] { form_->VisPopup().OnOpening(form_->VisPopup()); };
    openVisMenu();
    // rfind with start 0 looks at the beginning of the text alone, so 0 means that the caption
    // starts with the bullet.
    EXPECT_EQ(form_->VisPopup().Item(1).Caption().rfind("• ", 0), 0u) << "the drawing module";
    EXPECT_EQ(form_->VisPopup().Item(0).Caption(), "Выключить");
    form_->VisPopup().Item(0).Click(); // "Выключить"
    EXPECT_EQ(form_->Vis().ActiveVis(), -1);
    openVisMenu();
    EXPECT_EQ(form_->VisPopup().Item(0).Caption(), "• Выключить");
    EXPECT_NE(form_->VisPopup().Item(1).Caption().rfind("• ", 0), 0u);
    EXPECT_EQ(form_->Vis().SaveModeVis(), -1);
    // With the visualisation off, a tick still has to restore the background but must leave the
    // info bar where it stands.
    const int position = form_->InfoBar().Position();
    form_->RunVisTick();
    EXPECT_TRUE(showsBackground());
    EXPECT_EQ(form_->InfoBar().Position(), position);
}

TEST_F(MainCommandsTest, AFolderIsAddedInFileManagerOrderWithoutItsLoopsAndOtherFiles) {
    const fs::path root = fs::path(folder_.Folder()) / "music";
    fs::create_directories(root / "Disc 10");
    fs::create_directories(root / "disc 2");
    // Links give a few media files any name and extension the order needs without copying them.
    // Linked files are taken in like ordinary ones, unlike the linked folder below.
    const auto link = [&](const char* fixture, const fs::path& at) {
        fs::create_symlink(kMedia / fixture, root / at);
    };
    link("tone-440-2s.wav", "10 b.wav");
    link("tone-440-2s.mp3", "2 a.MP3");
    link("tone-440-2s.ogg", "Disc 10/x.ogg");
    link("tone-440-2s.wav", "disc 2/y.wav");
    std::ofstream(root / "cover.jpg") << "jpeg";
    std::ofstream(root / "disc 2" / "notes.txt") << "text";
    // This link leads back to the root. A walk that followed it would find the same files again
    // one level deeper, and again from there.
    fs::create_directory_symlink(root, root / "disc 2" / "loop");

    form_->BrowseForFolder = [&](const ui::FolderOptions&) {
        return std::optional<std::string>(root.string());
    };
    Key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    std::vector<std::string> names;
    for (int i = 0; i < shared_.model.Count(); ++i)
        names.push_back(fs::path(shared_.model.CurrentItem(i).FileName).lexically_relative(root));
    // Four rules meet here: files come before subfolders, numbers sort by value (2 before 10,
    // which plain text order would reverse), case is ignored so that "disc 2" precedes "Disc 10",
    // and the extension .MP3 counts as .mp3. The picture and the text file are left out.
    EXPECT_EQ(names,
              (std::vector<std::string>{"2 a.MP3", "10 b.wav", "disc 2/y.wav", "Disc 10/x.ogg"}));
    EXPECT_TRUE(Playing());
    EXPECT_EQ(shared_.model.CurrentTrack, 0);
    EXPECT_EQ(form_->LastFolder(), root.string());
}

TEST_F(MainCommandsTest, ALongIntakeShowsProgressAndKeepsTheWindowsAnswering) {
    // Enough files that the intake outlasts its pumping interval many times over (Ogg files go
    // through FFmpeg's probe; an MP3 file is measured too fast for that).
    std::vector<std::string> files(1500, (kMedia / "tone-440-2s.ogg").string());
    int ticks = 0;
    // The timer can fire during AddFiles only if the intake handles messages itself, so a count
    // above zero shows that the windows were not frozen.
    ui::Timer tick(1, [&](ui::Timer&) { ++ticks; });
    // The list names one file 1500 times, and all of them are added: the intake does not drop
    // duplicates.
    EXPECT_EQ(form_->AddFiles(files), 1500);
    EXPECT_EQ(shared_.model.Count(), 1500);
    ASSERT_NE(form_->IntakeProgressWindow(), nullptr);
    // The progress window is hidden at the end but not destroyed, so its last counts can still be
    // read.
    EXPECT_GT(form_->IntakeProgressWindow()->Done(), 0);
    EXPECT_EQ(form_->IntakeProgressWindow()->Total(), 1500);
    EXPECT_FALSE(form_->IntakeProgressWindow()->Visible()) << "gone when done";
    EXPECT_GT(ticks, 0) << "messages ran during the intake";
    EXPECT_TRUE(Playing()) << "the first file started";
    EXPECT_EQ(shared_.model.CurrentTrack, 0);
}

TEST_F(MainCommandsTest, TheSleepTimerRunsOutOnItsClockAndDoesItsAction) {
    auto now = std::chrono::steady_clock::time_point(std::chrono::hours(5));
    // The timer's time is this variable, and the test calls SleepTick itself after moving it, so
    // half an hour passes in one assignment.
    form_->Sleep().SetClock([&] { return now; });
    sessiontest::PrivateBus bus;
    if (!bus.Running())
        GTEST_SKIP() << "dbus-daemon is not installed";
    sessiontest::FakeLogind logind(bus.Address());
    ASSERT_TRUE(logind.Registered());
    form_->SetLogindBus(bus.Address());
    Add("tone-440-2s.wav");
    Key(Qt::Key_Space);

    form_->SleepPopup().Item(1).Click(); // 15 minutes
    EXPECT_TRUE(form_->Sleep().Running());
    EXPECT_TRUE(Button("SleepBtn").secondPair) << "lit while it runs";
    EXPECT_NE(ToolTip("SleepBtn").find("15:00"), std::string::npos) << ToolTip("SleepBtn");
    // 10 of the 15 minutes have gone, so the tooltip has to show 5:00 after the tick.
    now += std::chrono::minutes(10);
    form_->SleepTick();
    EXPECT_NE(ToolTip("SleepBtn").find("5:00"), std::string::npos) << ToolTip("SleepBtn");
    EXPECT_TRUE(Playing());
    now += std::chrono::minutes(5);
    form_->SleepTick();
    EXPECT_FALSE(Playing()) << "stopped with a ramp";
    EXPECT_EQ(BASS_ChannelGetPosition(Channel(), QUIB_POS_BYTE), 0u);
    EXPECT_FALSE(form_->Sleep().Running());
    EXPECT_FALSE(Button("SleepBtn").secondPair);

    // Suspend: a notice first, which can be cancelled.
    form_->SleepPopup().Item(form_->SleepPopup().Count() - 2).Click(); // "Спящий режим"
    EXPECT_EQ(form_->Sleep().Action(), SleepAction::Suspend);
    form_->SleepPopup().Item(2).Click(); // 30 minutes
    now += std::chrono::minutes(30);
    form_->SleepTick();
    ASSERT_NE(form_->SleepNoticeWindow(), nullptr);
    EXPECT_TRUE(form_->SleepNoticeWindow()->Visible());
    ClickAt(form_->SleepNoticeWindow()->CancelButton(), 5, 5);
    EXPECT_FALSE(form_->SleepNoticeWindow()->Visible());
    // A minute is longer than the 30 s notice, so a cancel that merely hid the window would let
    // this tick carry out the suspend.
    now += std::chrono::minutes(1);
    form_->SleepTick();
    EXPECT_FALSE(form_->Sleep().Running());

    // Power off at the end of the playlist, after the notice.
    form_->SleepPopup().Item(form_->SleepPopup().Count() - 1).Click();
    form_->SleepPopup().Item(7).Click(); // "В конце плейлиста"
    // The earlier stop ended playback, so it has to start again for the playlist to reach an end.
    // The single 2 s track is over within the 2.5 s rendered, and that starts the notice.
    ClickAt(Button("PlayBtn"));
    RenderSeconds(2.5);
    Pump();
    ASSERT_TRUE(form_->SleepNoticeWindow()->Visible());
    now += std::chrono::seconds(30);
    form_->SleepTick();
    EXPECT_FALSE(form_->SleepNoticeWindow()->Visible());
    // The request crosses the bus and arrives some time after the tick, so the test waits for it
    // instead of reading the list at once.
    ASSERT_TRUE(sessiontest::PumpUntil([&] { return !logind.calls.empty(); }));
    ASSERT_EQ(logind.calls.size(), 1u) << "the cancelled suspend never reached the manager";
    EXPECT_EQ(logind.calls[0].member, "PowerOff");
    // The one argument of logind's PowerOff says whether the user may be asked for authorisation.
    EXPECT_EQ(logind.calls[0].arguments.value(0), QVariant(true));
}

TEST_F(MainCommandsTest, FileInformationShowsTheSelectedFileAndItsPathCanBeCopied) {
    AddThree();
    // Nothing is playing, so the selected row decides which file is described: row 2 is the Ogg
    // file, the last that AddThree adds.
    playList_.selectedRow = 2;
    Key(Qt::Key_I, Qt::ControlModifier);
    FileInfoWindow* info = form_->FileInfo();
    ASSERT_NE(info, nullptr);
    const FileDetails& d = info->Details();
    EXPECT_EQ(d.path, (kMedia / "tone-440-2s.ogg").string());
    EXPECT_EQ(d.format, "OGG");
    EXPECT_EQ(d.codec, "Vorbis");
    EXPECT_EQ(d.seconds, 2);
    EXPECT_EQ(d.sampleRate, 44100);
    EXPECT_GT(d.bytes, 0);
    EXPECT_FALSE(d.modified.empty());
    bool showsRate = false;
    for (const TextRow& row : info->Rows())
        showsRate = showsRate || (row.left == "Частота" && row.right == "44100 Гц");
    EXPECT_TRUE(showsRate);
    // The path sits in a text field so that it can be marked and copied; the selection must be the
    // complete path, not a shortened display of it.
    info->PathField().SelectAll();
    EXPECT_EQ(info->PathField().SelectedText(), d.path);
}

TEST_F(MainCommandsTest, UtilitiesCleanTheCurrentPlaylist) {
    AddThree();
    Add("tone-440-2s.wav");
    // The list holds the WAV file twice, at rows 0 and 3. Removing duplicates takes the count from
    // 4 to 3.
    form_->UtilitiesPopup().Item(1).Click();
    EXPECT_EQ(shared_.model.Count(), 3);
    const fs::path copy = fs::path(folder_.Folder()) / "gone.wav";
    fs::copy_file(kMedia / "tone-440-2s.wav", copy);
    // The file has to exist while it is added and be gone before the command runs; that entry
    // alone must then disappear, bringing the count back to 3.
    AddTrack(shared_.model, copy.string(), shared_.model.Count());
    fs::remove(copy);
    form_->UtilitiesPopup().Item(0).Click();
    EXPECT_EQ(shared_.model.Count(), 3);
    // This entry removes nothing, so the count stays at 3; afterwards the list's line and the
    // title of its item must agree.
    form_->UtilitiesPopup().Item(2).Click();
    EXPECT_EQ(shared_.model.Count(), 3);
    EXPECT_EQ(shared_.model.Lines(0)[1], shared_.model.CurrentItem(1).Title);
}

TEST_F(MainCommandsTest, EveryButtonHasATooltip) {
    int buttons = 0;
    for (ui::Control* child : form_->Children())
        if (auto* button = dynamic_cast<SkinButton*>(child)) {
            ++buttons;
            EXPECT_FALSE(ToolTip(button->Name().c_str()).empty()) << button->Name();
        }
    // The fixed count keeps the loop from passing because it found no buttons; a button added to
    // the window needs this number changed as well.
    EXPECT_EQ(buttons, 15);
}

TEST_F(MainCommandsTest, EveryShownTextSwitchesLanguageAtOnce) {
    Add("tone-440-2s.wav");
    // Both windows are opened before the switch, because texts already on the screen have to
    // change too, not just those made later.
    form_->ShowHelp();
    form_->ShowFileInfo();
    EXPECT_EQ(ToolTip("PlayBtn"), "Воспроизведение / пауза");

    form_->LanguagePopup().Item(1).Click(); // "English"
    EXPECT_EQ(i18n::CurrentLanguage(), i18n::Language::English);
    EXPECT_EQ(ToolTip("PlayBtn"), "Play / pause");
    EXPECT_EQ(ToolTip("MuteBtn"), "Mute / unmute");
    EXPECT_STREQ(SkinMenu::ShownCaption(form_->MainPopup().Item(17)), "Exit");
    EXPECT_STREQ(SkinMenu::ShownCaption(form_->VisPopup().Item(0)), "Off");
    EXPECT_STREQ(SkinMenu::ShownCaption(form_->UtilitiesPopup().Item(0)),
                 "Remove files that no longer exist");
    EXPECT_EQ(form_->HelpWindow()->Caption(), "Help");
    EXPECT_EQ(form_->HelpWindow()->Rows().front().left, "Main window");
    EXPECT_EQ(form_->FileInfo()->Caption(), "File info");
    EXPECT_EQ(form_->FileInfo()->Rows().front().left, "Title");
    EXPECT_EQ(form_->LanguagePopup().Item(1).Caption(), "• English");
    // The options are kept because the dialog's title and filters can be seen nowhere else: they
    // are handed over when the dialog is asked for.
    std::vector<ui::OpenFileOptions> asked;
    form_->BrowseForFiles = [&](const ui::OpenFileOptions& options) {
        asked.push_back(options);
        return std::vector<std::string>{};
    };
    form_->OpenFiles();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Open a track");
    EXPECT_EQ(asked[0].filters[0].description, "All supported formats");

    // Switching back shows that the texts are looked up anew each time and that the bullet moves
    // with the choice.
    form_->LanguagePopup().Item(0).Click();
    EXPECT_EQ(ToolTip("PlayBtn"), "Воспроизведение / пауза");
    EXPECT_EQ(form_->HelpWindow()->Caption(), "Справка");
    EXPECT_EQ(form_->LanguagePopup().Item(0).Caption(), "• Русский");
}

} // namespace
