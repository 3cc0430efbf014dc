/*
 * Drives the main window of a media player through simulated clicks, drops, drags and timer ticks,
 * then checks what the window, the playlist model and the audio channel show. Most tests start
 * from the window their fixture supplies; those that depend on files in the skin or plug-in folder
 * destroy it, change the files and build it again, because the window reads them while it is
 * constructed. Audio is advanced with RenderSeconds, and Pump follows where queued work such as
 * the end of a track has to arrive before the checks. The display is refreshed by calling
 * RunStatusTick or RunVisTick directly, so each test decides when a tick happens. The tests
 * derived from FirstShowTest build the window themselves, since they are about what its first show
 * does with the program's arguments.
 */
#include "tests/app/MainWindowFixture.h"
#include "tests/platform/ui/PaintCount.h"

#include <algorithm>
#include <fstream>

using namespace quib;
using namespace mainwindowtest;
namespace fs = std::filesystem;

namespace {

// Registered during static initialisation, so the environment is in place before the tests run.
// GoogleTest takes ownership of the object; it must not be deleted through this pointer.
testing::Environment* const kAppEnvironment = testing::AddGlobalTestEnvironment(new AppEnvironment);

TEST_F(MainWindowTest, ControlsLieAtTheirPlacesWithTheDefaultSkin) {
    struct Place {
        const char* name;
        gfx::Rect bounds;
    };
    // clang-format off
    for (const Place& p : {
             // Rect::FromSize takes left, top, width and height. Neighbours in a row touch: MinBtn
             // ends at 237 + 16 = 253, where StayOnTop begins, and PrevBtn ends at 106 + 19 = 125,
             // where PlayBtn begins. A changed width therefore shifts the expected places beside
             // it.
             Place{"CloseBtn",    gfx::Rect::FromSize(269, 5, 16, 13)},
             Place{"StayOnTop",   gfx::Rect::FromSize(253, 5, 16, 13)},
             Place{"MinBtn",      gfx::Rect::FromSize(237, 5, 16, 13)},
             Place{"MenuBtn",     gfx::Rect::FromSize(7, 5, 16, 13)},
             Place{"PlayBtn",     gfx::Rect::FromSize(125, 83, 45, 13)},
             Place{"PrevBtn",     gfx::Rect::FromSize(106, 83, 19, 13)},
             Place{"NextBtn",     gfx::Rect::FromSize(170, 83, 20, 13)},
             Place{"StopBtn",     gfx::Rect::FromSize(90, 83, 16, 13)},
             Place{"OpenBtn",     gfx::Rect::FromSize(190, 84, 44, 12)},
             Place{"EqBtn",       gfx::Rect::FromSize(234, 83, 50, 13)},
             Place{"MuteBtn",     gfx::Rect::FromSize(5, 82, 20, 14)},
             Place{"RepeatBtn",   gfx::Rect::FromSize(12, 53, 20, 13)},
             Place{"ShuffleBtn",  gfx::Rect::FromSize(32, 53, 25, 13)},
             Place{"CapRadioBtn", gfx::Rect::FromSize(57, 54, 32, 12)},
             Place{"SleepBtn",    gfx::Rect::FromSize(13, 40, 76, 12)}})
        EXPECT_EQ(Button(p.name).Bounds(), p.bounds) << p.name;
    // clang-format on
    for (const char* sw : {"StayOnTop", "MuteBtn", "RepeatBtn", "ShuffleBtn", "CapRadioBtn"})
        EXPECT_EQ(Button(sw).FrameCount(), 6) << sw;
    // SleepBtn is no switch, so it has four frames; the five switches above need six to show their
    // second state too.
    EXPECT_EQ(Button("SleepBtn").FrameCount(), 4);

    EXPECT_EQ(form_->ClientRect(), gfx::Rect::FromSize(0, 0, 291, 135));
    EXPECT_EQ(form_->MainImg().Bounds(), gfx::Rect::FromSize(0, 0, 291, 135));
    EXPECT_EQ(form_->InfoBar().Bounds(), gfx::Rect::FromSize(9, 23, 274, 13));
    EXPECT_EQ(form_->SeekBar().Bounds(), gfx::Rect::FromSize(9, 74, 274, 6));
    EXPECT_EQ(form_->VolumeBar().Bounds(), gfx::Rect::FromSize(7, 96, 100, 10));
    EXPECT_EQ(form_->Analyz().Bounds(), gfx::Rect::FromSize(93, 36, 107, 37));
    // The bounds are compared unclipped: 214 + 169 = 383 lies beyond the client width of 291.
    EXPECT_EQ(form_->TimeBox().Bounds(), gfx::Rect::FromSize(214, 57, 169, 15));
    EXPECT_EQ(form_->BitInfo().Bounds(), gfx::Rect::FromSize(210, 37, 60, 8));
    EXPECT_EQ(form_->Analyz().ContextMenu(), &form_->VisPopup());
    EXPECT_EQ(form_->Name(), "QuibForm");
    EXPECT_EQ(form_->Widget().windowTitle().toStdString(), "Quib - Media Player");
    EXPECT_EQ(App().MainWindow(), form_.get());
}

// Entries are found by index here, and the names do not follow the index by a fixed offset: index
// 0 is "Item1" while index 17 is "Item17". Inserting an entry shifts the separators and the
// indices other tests click.
TEST_F(MainWindowTest, MenusHoldTheirEntries) {
    SkinPopupMenu& menu = form_->MainPopup();
    ASSERT_EQ(menu.Count(), 18);
    EXPECT_EQ(menu.Item(0).Caption(), "О программе");
    EXPECT_EQ(menu.Item(0).Name(), "Item1");
    EXPECT_EQ(menu.Item(7).Caption(), "Автовыключение компьютера");
    EXPECT_EQ(menu.Item(17).Caption(), "Выход");
    EXPECT_EQ(menu.Item(17).Name(), "Item17");
    for (int separator : {2, 5, 9, 16})
        EXPECT_TRUE(menu.Item(separator).IsSeparator()) << separator;
    EXPECT_TRUE(menu.OwnerDraw());

    ASSERT_EQ(form_->VisPopup().Count(), 1) << "no plug-ins in this program folder";
    EXPECT_EQ(form_->VisPopup().Item(0).Caption(), "Выключить");
    EXPECT_EQ(form_->VisPopup().Item(0).Name(), "Analyz1");
}

TEST_F(MainWindowTest, VisualisationMenuListsThePlugInsAndTheBoxDrawsTheChosenOne) {
    // The menu is filled while the window is built, so the old window goes first, the plug-ins are
    // copied, and only then is a new one made.
    form_.reset();
    if (!folder_.CopyPlugins())
        GTEST_SKIP() << "no plug-ins built in " << QUIB_PROGRAM_DIR;
    MakeForm();
    const int plugins = form_->Vis().PluginCount();
    ASSERT_GT(plugins, 0);
    SkinPopupMenu& menu = form_->VisPopup();
    // Entry 0 switches the visualisation off and the plug-ins follow, so menu entry n belongs to
    // VisMenuEntries()[n - 1].
    ASSERT_EQ(menu.Count(), 1 + plugins);
    EXPECT_EQ(menu.Item(0).Caption(), "Выключить");
    EXPECT_EQ(menu.Item(1).Name(), "PlgVis1");
    EXPECT_EQ(menu.Item(1).Caption(), form_->Vis().VisMenuEntries()[0].Caption);

    const gfx::Bitmap& background = form_->Vis().VisBackground();
    // Compares pixel by pixel over the area of the background and stops at the first difference,
    // so a single changed pixel counts as a drawn frame.
    const auto showsBackground = [&] {
        const gfx::Bitmap& box = form_->Analyz().Surface();
        for (int y = 0; y < background.Height(); ++y)
            for (int x = 0; x < background.Width(); ++x)
                if (box.At(x, y) != background.At(x, y))
                    return false;
        return true;
    };
    form_->RunVisTick();
    EXPECT_TRUE(showsBackground()) << "nothing plays";

    menu.Item(1).Click();
    // ActiveVis counts like the menu, from 1 for the first plug-in.
    EXPECT_EQ(form_->Vis().ActiveVis(), 1);

    Add("tone-440-2s.wav");
    ClickAt(Button("NextBtn"));
    RenderSeconds(0.5);
    // Read right before the tick, so that the difference of 1 below belongs to this tick alone:
    // one visualisation tick also moves the info bar's text one step.
    const int position = form_->InfoBar().Position();
    form_->RunVisTick();
    EXPECT_FALSE(showsBackground()) << "the plug-in drew a frame";
    EXPECT_EQ(form_->InfoBar().Position(), position + 1);
}

TEST_F(MainWindowTest, TheFrameReachesTheScreenWithTheInfoBarsStepAndTheTimerRestsWhenOff) {
    form_.reset();
    if (!folder_.CopyPlugins())
        GTEST_SKIP() << "no plug-ins built in " << QUIB_PROGRAM_DIR;
    MakeForm();
    // The timer follows the menu choice, not playback: it is off with no plug-in chosen and goes
    // on at the click, before any track has been added.
    EXPECT_FALSE(form_->VisTimer().Enabled()) << "no plug-in chosen yet";
    form_->VisPopup().Item(1).Click();
    EXPECT_TRUE(form_->VisTimer().Enabled());
    EXPECT_EQ(form_->VisTimer().Interval(), 20);

    Add("tone-440-2s.wav");
    ClickAt(Button("NextBtn"));
    RenderSeconds(0.5);
    // Paints still waiting from the click and the new track are carried out here, before the
    // counters exist. There is no Pump after the tick below, so the counts cover only what is
    // painted synchronously inside RunVisTick.
    Pump();
    const uitest::PaintCount box(form_->Analyz());
    const uitest::PaintCount bar(form_->InfoBar());
    form_->RunVisTick();
    EXPECT_EQ(bar.Count(), 1) << "the info bar's step is painted at once";
    EXPECT_EQ(box.Count(), 1) << "the new frame goes with it, not in a repaint of its own";

    form_->VisPopup().Item(0).Click(); // "Выключить"
    EXPECT_FALSE(form_->VisTimer().Enabled());
    // Switching off stops the ticks, so the click itself has to put the background back; otherwise
    // the last frame of the plug-in would stay in the box.
    EXPECT_EQ(form_->Analyz().Surface(), form_->Vis().VisBackground()) << "shown once more";
    form_->VisPopup().Item(1).Click();
    EXPECT_TRUE(form_->VisTimer().Enabled());
}

TEST_F(MainWindowTest, AStatusTickThatWouldShowTheSameAgainPaintsNothing) {
    Add("tone-440-2s.mp3");
    ClickAt(Button("NextBtn"));
    ASSERT_TRUE(Playing());
    ASSERT_NE(form_->SeekBar().ScaleTimer(), nullptr);
    // The seek bar's own scale timer has to come to rest first, or its work could add paints to
    // the seek count below.
    ASSERT_TRUE(PumpUntil([&] { return !form_->SeekBar().ScaleTimer()->Enabled(); }));
    // 0.6 s rounds to "00:01". This first tick brings the boxes up to date before the counters are
    // created, so that the next one has nothing new to show.
    RenderSeconds(0.6);
    form_->RunStatusTick();
    Pump();
    const uitest::PaintCount time(form_->TimeBox());
    const uitest::PaintCount bits(form_->BitInfo());
    const uitest::PaintCount seek(form_->SeekBar());
    RenderSeconds(0.001); // less than a pixel of the seek bar, the same second
    form_->RunStatusTick();
    Pump();
    EXPECT_EQ(TimeShown(), "00:01");
    EXPECT_EQ(time.Count(), 0);
    EXPECT_EQ(bits.Count(), 0);
    EXPECT_EQ(seek.Count(), 0);

    // The position is now 0.6 + 0.001 + 0.5 = 1.101 s. The text stays at one second while the seek
    // bar has moved on, which shows that each box decides on its own whether to repaint.
    RenderSeconds(0.5);
    form_->RunStatusTick();
    Pump();
    EXPECT_EQ(TimeShown(), "00:01") << "1.1 s rounds to 1";
    EXPECT_EQ(time.Count(), 0);
    EXPECT_GE(seek.Count(), 1) << "the fill grew";
    // 1.601 s rounds to 2, so the time text changes and has to be painted, while the bit rate box
    // still has no reason to.
    RenderSeconds(0.5);
    form_->RunStatusTick();
    Pump();
    EXPECT_EQ(TimeShown(), "00:02");
    EXPECT_GE(time.Count(), 1);
    EXPECT_EQ(bits.Count(), 0) << "the same bit rate and sample rate";
}

// The key colour is whatever main.bmp has at 0,0. A point belongs to the window exactly when its
// pixel differs from that, so 0,0 itself is expected outside. The other samples are the centre,
// the far corner of the 291 x 135 face and two points near the first corner.
TEST_F(MainWindowTest, TheShapeLeavesOutTheKeyColour) {
    const gfx::Bitmap face = LoadBitmapFile(folder_.Skin("main.bmp"));
    const QRegion mask = form_->Widget().mask();
    ASSERT_FALSE(mask.isEmpty());
    for (const gfx::Point p : {gfx::Point{0, 0}, gfx::Point{145, 67}, gfx::Point{290, 134},
                               gfx::Point{3, 0}, gfx::Point{0, 3}})
        EXPECT_EQ(mask.contains(QPoint(p.x, p.y)), face.At(p.x, p.y) != face.At(0, 0))
            << p.x << "," << p.y;
}

TEST_F(MainWindowTest, TitleRowFollowsTheStripWidths) {
    form_.reset();
    // 4 frames of 16, 6 frames of 16, 4 frames of 16 at other widths: 64, 96 and 64.
    gfx::WriteBmpFile(folder_.Skin("close.bmp"), gfx::Bitmap(64, 13, 0x202020));
    gfx::WriteBmpFile(folder_.Skin("StayonTop.bmp"), gfx::Bitmap(96, 13, 0x202020));
    gfx::WriteBmpFile(folder_.Skin("minimize.bmp"), gfx::Bitmap(64, 13, 0x202020));
    MakeForm();
    // The row is laid out from right to left, each button ending where its right neighbour starts:
    // 269 - 16 = 253, then 253 - 16 = 237. The width of a button is its strip's width divided by
    // the number of frames.
    EXPECT_EQ(Button("CloseBtn").Left(), 269);
    EXPECT_EQ(Button("StayOnTop").Left(), 253);
    EXPECT_EQ(Button("MinBtn").Left(), 237);

    // The skin files are read during construction, so the window is rebuilt after they change.
    // StayOnTop is now 120 / 6 = 20 wide and starts at 269 - 20 = 249; MinBtn has no strip and
    // starts at 249 - 0.
    form_.reset();
    gfx::WriteBmpFile(folder_.Skin("StayonTop.bmp"), gfx::Bitmap(120, 13, 0x202020)); // 20 wide
    fs::remove(folder_.Skin("minimize.bmp"));
    MakeForm();
    EXPECT_EQ(Button("StayOnTop").Left(), 249);
    EXPECT_EQ(Button("MinBtn").Left(), 249) << "a missing strip gives a button 0 wide";
}

// Unlike a button strip, Time_skin.bmp is required. When a constructor throws, the object's
// destructor does not run, so the audio library has to be released on the way out of construction.
// BASS_GetVolume returns a negative value when the library is not initialised.
TEST_F(MainWindowTest, AMissingStrictPictureFailsConstructionAndFreesTheLibrary) {
    form_.reset();
    fs::remove(folder_.Skin("Time_skin.bmp"));
    EXPECT_THROW(MainWindow form(shared_), SkinFileError);
    EXPECT_LT(BASS_GetVolume(), 0) << "the audio library is left initialised";
    EXPECT_FALSE(App().Terminated());
}

// Where the window system does not carry out the program's moves, every event still reports
// the cursor where it is; the window must follow that point, not add the offset again.
TEST_F(MainWindowTest, ADragFollowsTheCursorsScreenPositionNotTheBelievedWindowPosition) {
    const gfx::Rect work = ui::WorkArea();
    form_->SetPosition(work.left + 200, work.top + 200);
    QWidget* face = &form_->MainImg().Widget();
    // The point lies below the controls whose places the first test checks, so the press lands on
    // the bare face.
    const QPoint grab(150, 125);
    QTest::mousePress(face, Qt::LeftButton, Qt::NoModifier, grab);
    const QPointF local(grab.x() + 100, grab.y() + 50);
    // The screen point is computed once, before the window moves, and the same event is sent three
    // times. The window must go from 200 to 300 and stay there; adding the offset of 100 at each
    // event would give 300, 400 and 500.
    const QPointF cursor = face->mapToGlobal(local);
    for (int i = 0; i < 3; ++i) {
        QMouseEvent move(QEvent::MouseMove, local, cursor, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(face, &move);
        Pump();
        EXPECT_EQ(form_->Left(), work.left + 300) << "event " << i;
        EXPECT_EQ(form_->Top(), work.top + 250) << "event " << i;
    }
    QTest::mouseRelease(face, Qt::LeftButton, Qt::NoModifier, grab);
}

TEST_F(MainWindowTest, DraggingTheFaceMovesTheWindowAndSnapsToTheWorkArea) {
    const gfx::Rect work = ui::WorkArea();
    QWidget* face = &form_->MainImg().Widget();
    const QPoint grab(150, 125);
    QTest::mousePress(face, Qt::LeftButton, Qt::NoModifier, grab);
    // Moves the cursor so that the window's left would land at `left`.
    const auto dragTo = [&](int left, int top) {
        // The local point is relative to where the window is now, so it is worked out anew for
        // each step: the distance still to go plus the grab point. With the window at 200 and a
        // target of 120, x is 120 - 200 + 150 = 70.
        const QPoint local(left - form_->Left() + grab.x(), top - form_->Top() + grab.y());
        QMouseEvent move(QEvent::MouseMove, QPointF(local), face->mapToGlobal(QPointF(local)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(face, &move);
        Pump();
    };
    dragTo(work.left + 120, work.top + 100);
    EXPECT_EQ(form_->Left(), work.left + 120);
    EXPECT_EQ(form_->Top(), work.top + 100);
    // Seven pixels from the edge snaps and eleven does not, so the snapping distance lies between
    // them. The second step also shows that a snap does not shift the grab point: the window
    // leaves the edge for exactly the place the cursor asks for.
    dragTo(work.left + 7, work.top + 100);
    EXPECT_EQ(form_->Left(), work.left);
    dragTo(work.left + 11, work.top + 100);
    EXPECT_EQ(form_->Left(), work.left + 11);
    // Both edges are tested at once and from both sides: the right side stops 4 pixels short of
    // the work area, the bottom 3 pixels beyond it, and both are pulled onto the edge.
    dragTo(work.right - 291 - 4, work.bottom - 135 + 3);
    EXPECT_EQ(form_->Left(), work.right - 291);
    EXPECT_EQ(form_->Top(), work.bottom - 135);
    QTest::mouseRelease(face, Qt::LeftButton, Qt::NoModifier, grab);
    Pump();

    // Released: further moves leave the window alone.
    const gfx::Rect before = form_->Bounds();
    QTest::mouseMove(face, QPoint(20, 20));
    Pump();
    EXPECT_EQ(form_->Bounds(), before);

    // A position the program sets snaps as well.
    form_->SetPosition(work.left + 5, work.top + 200);
    EXPECT_EQ(form_->Left(), work.left);
}

TEST_F(MainWindowTest, NextAndPreviousWrapAndLeaveTheButtonInItsFirstPair) {
    AddThree();
    // Sets the starting point without playing anything; NextBtn and PrevBtn step from CurrentTrack
    // whether or not a stream exists. With three items, next goes from 2 to 0 and previous from 0
    // back to 2.
    shared_.model.CurrentTrack = 2;
    ClickAt(Button("NextBtn"));
    EXPECT_EQ(shared_.model.CurrentTrack, 0) << "next on the last item wraps without repeat";
    EXPECT_TRUE(Playing());
    EXPECT_EQ(form_->InfoBar().Text(), NowPlayingText(shared_.model.CurrentItem(0)));
    EXPECT_FALSE(Button("NextBtn").secondPair);

    ClickAt(Button("PrevBtn"));
    EXPECT_EQ(shared_.model.CurrentTrack, 2);
    EXPECT_EQ(PlayingFile(), (kMedia / "tone-440-2s.ogg").string());
    EXPECT_TRUE(Playing());
    EXPECT_FALSE(Button("PrevBtn").secondPair);
}

TEST_F(MainWindowTest, NextOnAnEmptyPlaylistPlaysNothing) {
    ClickAt(Button("NextBtn"));
    ClickAt(Button("PrevBtn"));
    // Channel 0 means that no stream was created. The buttons must still return to their first
    // pair when their command finds nothing to do.
    EXPECT_EQ(Channel(), 0u);
    EXPECT_FALSE(Button("NextBtn").secondPair);
    EXPECT_FALSE(Button("PrevBtn").secondPair);
    ClickAt(Button("StopBtn")); // no stream: nothing to stop
    EXPECT_FALSE(Button("StopBtn").secondPair);
}

// A switch keeps its second pair for as long as its mode is on, whereas a command button such as
// NextBtn falls back after the click. Turning repeat off must leave shuffle as it was.
TEST_F(MainWindowTest, SwitchesSetTheModesAndShowTheirState) {
    ClickAt(Button("RepeatBtn"));
    ClickAt(Button("ShuffleBtn"));
    EXPECT_TRUE(shared_.model.RepeatOn);
    EXPECT_TRUE(shared_.model.ShuffleOn);
    EXPECT_TRUE(Button("RepeatBtn").secondPair);
    ClickAt(Button("RepeatBtn"));
    EXPECT_FALSE(shared_.model.RepeatOn);
    EXPECT_FALSE(Button("RepeatBtn").secondPair);
    EXPECT_TRUE(shared_.model.ShuffleOn);

    ClickAt(Button("StayOnTop"));
    EXPECT_TRUE(form_->StayOnTop());
    ClickAt(Button("StayOnTop"));
    EXPECT_FALSE(form_->StayOnTop());

    ClickAt(Button("MuteBtn"));
    EXPECT_TRUE(Button("MuteBtn").secondPair);
    EXPECT_TRUE(form_->Muted());
}

TEST_F(MainWindowTest, PlayPausesAndResumes) {
    AddThree();
    shared_.model.CurrentTrack = 0;
    ClickAt(Button("NextBtn")); // plays item 1
    ASSERT_TRUE(Playing());
    ClickAt(Button("PlayBtn"));
    EXPECT_FALSE(Playing());
    // The channel handle tells a pause from a closed stream: it stays non-zero, and the next click
    // resumes it.
    EXPECT_NE(Channel(), 0u);
    ClickAt(Button("PlayBtn"));
    EXPECT_TRUE(Playing());
    EXPECT_FALSE(Button("PlayBtn").secondPair);
}

TEST_F(MainWindowTest, StopRewindsAndTheDisplayShowsZero) {
    AddThree();
    ClickAt(Button("NextBtn"));
    RenderSeconds(1);
    form_->RunStatusTick();
    EXPECT_GT(form_->SeekBar().Position(), 0);
    EXPECT_EQ(TimeShown(), "00:01");

    ClickAt(Button("StopBtn"));
    EXPECT_FALSE(Playing());
    EXPECT_EQ(BASS_ChannelGetPosition(Channel(), QUIB_POS_BYTE), 0u);
    // The seek bar is back at 0 as part of the click; the time text is checked only after the
    // status tick below, which refreshes it.
    EXPECT_EQ(form_->SeekBar().Position(), 0);
    form_->RunStatusTick();
    EXPECT_EQ(TimeShown(), "00:00");

    // Stopped again while stopped (paused): no ramp, still at the start; play resumes there.
    ClickAt(Button("StopBtn"));
    ClickAt(Button("PlayBtn"));
    EXPECT_TRUE(Playing());
    EXPECT_EQ(BASS_ChannelGetPosition(Channel(), QUIB_POS_BYTE), 0u);
}

TEST_F(MainWindowTest, StatusShowsElapsedOrRemainingTimeAndTheBitRate) {
    Add("tone-440-2s.mp3");
    ClickAt(Button("NextBtn"));
    ASSERT_TRUE(Playing());
    RenderSeconds(0.6);
    form_->RunStatusTick();
    EXPECT_EQ(TimeShown(), "00:01") << "0.6 s round to 1";
    const MusicInfo& record = shared_.model.CurrentItem(0);
    EXPECT_EQ(BitInfoShown(0), std::to_string(record.BitRate));
    // BitInfo holds two numbers: the bit rate starts at column 0 and the sample rate in kHz at
    // column 45.
    EXPECT_EQ(BitInfoShown(45), FormatKHz(static_cast<int>(record.ChannelInfo.freq)));
    EXPECT_EQ(BitInfoShown(45), "44");

    ClickAt(form_->TimeBox(), 5, 5);
    EXPECT_TRUE(form_->ShowRemaining());
    // Showing the remaining time moves the box 12 pixels left, from 214 to 202, and puts a minus
    // sign in front. About 2 - 0.6 = 1.4 s are left, which rounds to 1.
    EXPECT_EQ(form_->TimeBox().Left(), 202);
    form_->RunStatusTick();
    EXPECT_EQ(TimeShown(), "-00:01");

    ClickAt(form_->TimeBox(), 5, 5);
    EXPECT_FALSE(form_->ShowRemaining());
    EXPECT_EQ(form_->TimeBox().Left(), 214);

    // Paused: the time shows zero, the bit rate stays.
    ClickAt(Button("PlayBtn"));
    form_->RunStatusTick();
    EXPECT_EQ(TimeShown(), "00:00");
    EXPECT_EQ(BitInfoShown(45), "44");
}

TEST_F(MainWindowTest, TheBoxesShowTheFaceAndTheBackgroundFromTheFirstPaint) {
    const gfx::Bitmap& face = form_->MainImg().Picture();
    // Columns of BitInfo from `from` on that do not show the face underneath.
    const auto unlikeFace = [&](int from) {
        // The result is a number of pixels. Box coordinates are shifted by the box's own place on
        // the face, so box pixel 0,0 is compared with face pixel 210,37. The checks below only ask
        // whether it is zero.
        int n = 0;
        const gfx::Bitmap& box = form_->BitInfo().Surface();
        for (int y = 0; y < box.Height(); ++y)
            for (int x = from; x < box.Width(); ++x)
                n += box.At(x, y) !=
                     face.At(form_->BitInfo().Left() + x, form_->BitInfo().Top() + y);
        return n;
    };
    EXPECT_EQ(unlikeFace(0), 0) << "idle: the whole box shows the face";
    EXPECT_EQ(form_->Analyz().Surface(), form_->Vis().VisBackground())
        << "before the first visualisation tick";

    Add("tone-440-2s.mp3");
    ClickAt(Button("NextBtn"));
    RenderSeconds(0.6);
    form_->RunStatusTick();
    ASSERT_EQ(BitInfoShown(45), "44");
    // The two digits of "44" start at column 45 and are 4 pixels wide each, so from column 53 to
    // the end of the 60 pixel box the face must be untouched.
    EXPECT_EQ(unlikeFace(45 + 2 * 4), 0) << "right of the digits the face shows through";
}

// Of the boxes on the face, TimeBox reacts to a click; these three must leave playback, the time
// mode and the window alone.
TEST_F(MainWindowTest, ClicksOnTheFaceAndTheBoxesDoNothing) {
    AddThree();
    ClickAt(form_->MainImg(), 150, 125);
    ClickAt(form_->Analyz(), 5, 5);
    ClickAt(form_->BitInfo(), 2, 2);
    EXPECT_EQ(Channel(), 0u);
    EXPECT_FALSE(form_->ShowRemaining());
    EXPECT_EQ(closeRequests_, 0);
}

TEST_F(MainWindowTest, TrackEndAdvancesByTheModes) {
    Add("tone-440-2s.wav");
    Add("tone-440-2s.ogg");
    shared_.model.CurrentTrack = 0;
    ClickAt(Button("PrevBtn")); // plays the last item, 1
    ASSERT_EQ(shared_.model.CurrentTrack, 1);
    const QuibHandle ended = Channel();
    // 2.5 s runs past the end of the two-second tone, and Pump then lets the window act on the
    // end. Without repeat the index moves to 2, equal to the item count, so code reading
    // CurrentTrack has to expect a value that names no item. NextBtn gets from there to 0.
    RenderSeconds(2.5);
    Pump();
    EXPECT_EQ(shared_.model.CurrentTrack, 2) << "past the end without repeat";
    EXPECT_EQ(Channel(), ended) << "nothing new plays";
    form_->RunStatusTick();
    EXPECT_EQ(TimeShown(), "00:00");
    ClickAt(Button("NextBtn"));
    EXPECT_EQ(shared_.model.CurrentTrack, 0);
    EXPECT_TRUE(Playing());

    // With repeat the end of the last item wraps to the first.
    shared_.model.RepeatOn = true;
    ClickAt(Button("PrevBtn"));
    ASSERT_EQ(shared_.model.CurrentTrack, 1);
    // The click replaced a playing stream, so the fade has to be over before the end of item 1 is
    // tested on its own.
    ASSERT_TRUE(FadeDone());
    const int repaints = playList_.repaints;
    RenderSeconds(2.5);
    Pump();
    EXPECT_EQ(shared_.model.CurrentTrack, 0);
    EXPECT_TRUE(Playing());
    EXPECT_GT(playList_.repaints, repaints);
}

// For a moment two streams run, and both can report their end. Only the end of the current one may
// advance the list. If the old stream's end counted here, CurrentTrack would go from 2 to 3, past
// the last item.
TEST_F(MainWindowTest, TheEndOfAStreamFadingOutDoesNotSkipTheNewTrack) {
    AddThree();
    ClickAt(Button("NextBtn")); // item 1
    RenderSeconds(1.9);
    ClickAt(Button("NextBtn")); // item 2 starts, item 1 fades out over its last 0.1 s
    ASSERT_EQ(shared_.model.CurrentTrack, 2);
    RenderSeconds(0.3);
    Pump();
    EXPECT_EQ(shared_.model.CurrentTrack, 2);
    EXPECT_EQ(PlayingFile(), (kMedia / "tone-440-2s.ogg").string());
    EXPECT_TRUE(Playing());
}

// The same overlap with the new track paused: an end taken from the fading item 2 would move the
// index from 1 to 2 and start playback against the user's pause.
TEST_F(MainWindowTest, TheEndOfAFadingStreamAfterAPauseNeitherPlaysNorAdvances) {
    AddThree();
    shared_.model.CurrentTrack = 0;
    ClickAt(Button("PrevBtn")); // the last item, 2
    RenderSeconds(1.9);
    ClickAt(Button("PrevBtn")); // item 1 starts, item 2 fades out over its last 0.1 s
    ASSERT_EQ(shared_.model.CurrentTrack, 1);
    ClickAt(Button("PlayBtn")); // pause at once
    ASSERT_FALSE(Playing());
    RenderSeconds(0.3);
    Pump();
    EXPECT_EQ(shared_.model.CurrentTrack, 1);
    EXPECT_EQ(PlayingFile(), (kMedia / "tone-440-2s.mp3").string());
    EXPECT_FALSE(Playing()) << "the pause holds";
}

TEST_F(MainWindowTest, TrackEndAdvancesInThePlayingPlaylistWhileAShorterOneIsShown) {
    AddThree();
    ClickAt(Button("NextBtn")); // item 1 of the first playlist
    ASSERT_TRUE(FadeDone());
    // Switches only the shown playlist; the music goes on in the first one. The step from item 1
    // to item 2 must be measured against that list's three items, as the shown list has just one.
    // PlayingItem reads from the playing list and CurrentItem from the shown one.
    shared_.model.SetCurrentPlayList(shared_.model.AddPlayList());
    Add("tone-440-2s.wav");
    ASSERT_EQ(shared_.model.Count(), 1);
    RenderSeconds(2.5);
    Pump();
    EXPECT_EQ(shared_.model.CurrentTrack, 2);
    EXPECT_TRUE(Playing());
    EXPECT_EQ(shared_.model.PlayingItem().FileName, (kMedia / "tone-440-2s.ogg").string());
    EXPECT_EQ(form_->InfoBar().Text(), NowPlayingText(shared_.model.PlayingItem()));
}

TEST_F(MainWindowTest, TrackEndInShuffleWithOneItemPlaysItAgain) {
    Add("tone-440-2s.wav");
    shared_.model.ShuffleOn = true;
    ClickAt(Button("NextBtn"));
    // The second round shows that the restarted track reports its end again, not just the first
    // time.
    for (int round = 0; round < 2; ++round) {
        RenderSeconds(2.5);
        Pump();
        EXPECT_EQ(shared_.model.CurrentTrack, 0);
        EXPECT_TRUE(Playing()) << "round " << round;
    }
}

// Of several dropped files only the last is kept, and it replaces the three rows that were there.
// Drops on the face and on the window itself have the same effect.
TEST_F(MainWindowTest, DroppedFilesReplaceThePlaylistWithTheLastOne) {
    AddThree();
    // Upper-case letters in the name: the path must reach the file as it is spelled.
    const fs::path tmp = fs::path(folder_.Folder()) / "Song.WAV";
    fs::copy_file(kMedia / "tone-440-2s.wav", tmp);
    form_->MainImg().OnFilesDropped(form_->MainImg(),
                                    {(kMedia / "tone-440-2s.mp3").string(),
                                     (kMedia / "tone-440-2s.ogg").string(), tmp.string()},
                                    {10, 10});
    EXPECT_EQ(shared_.model.Count(), 1);
    EXPECT_EQ(shared_.model.CurrentTrack, 0);
    EXPECT_EQ(shared_.model.CurrentItem(0).FileName, tmp.string());
    EXPECT_TRUE(Playing());

    // The old list is cleared even though the new file cannot be added, so a failed drop does not
    // bring the former rows back.
    form_->OnFilesDropped(*form_, {(kMedia / "not-audio.mp3").string()}, {0, 0});
    EXPECT_EQ(shared_.model.Count(), 0) << "a file that cannot be measured leaves it empty";
}

TEST_F(MainWindowTest, APlaylistDroppedOnTheFaceBecomesThePlaylistAndPlays) {
    AddThree();
    const fs::path list = fs::path(folder_.Folder()) / "mix.pls";
    // The temporary stream is closed at the end of this statement, so the list is completely
    // written before it is dropped.
    std::ofstream(list) << "[playlist]\nFile1=" << (kMedia / "tone-440-2s.ogg").string()
                        << "\nFile2=" << (kMedia / "tone-440-2s.wav").string()
                        << "\nNumberOfEntries=2\n";
    form_->MainImg().OnFilesDropped(form_->MainImg(), {list.string()}, {10, 10});
    ASSERT_EQ(shared_.model.Count(), 2);
    EXPECT_EQ(shared_.model.CurrentItem(0).FileName, (kMedia / "tone-440-2s.ogg").string());
    EXPECT_TRUE(Playing());
}

TEST_F(MainWindowTest, OpenAppendsTheChosenFilesInOrderAndPlaysTheFirst) {
    Add("tone-440-2s.wav");
    std::vector<ui::OpenFileOptions> asked;
    std::vector<std::string> answer = {(kMedia / "tone-440-2s.ogg").string(),
                                       (kMedia / "not-audio.mp3").string(),
                                       (kMedia / "tone-440-2s.mp3").string()};
    // The answer is captured by reference, so changing the vector later changes what the next
    // click on OpenBtn receives.
    form_->BrowseForFiles = [&](const ui::OpenFileOptions& options) {
        asked.push_back(options);
        return answer;
    };
    ClickAt(Button("OpenBtn"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Открыть композицию");
    ASSERT_EQ(asked[0].filters.size(), 16u);
    EXPECT_EQ(asked[0].filters[0].description, "Все поддерживаемые форматы");
    EXPECT_EQ(asked[0].filters[5].patterns, "*.aif;*.aiff");
    // Every kind the tags are read from is offered, alone and among all.
    for (const char* kind : {"*.flac", "*.opus", "*.m4a", "*.ape", "*.wv", "*.mpc"}) {
        EXPECT_NE(asked[0].filters[0].patterns.find(kind), std::string::npos) << kind;
        // The search starts after filter 0, which combines the kinds and would otherwise satisfy
        // the check. starts_with demands that the kind leads a filter of its own.
        EXPECT_TRUE(std::any_of(asked[0].filters.begin() + 1, asked[0].filters.end(),
                                [&](const auto& f) { return f.patterns.starts_with(kind); }))
            << kind;
    }
    EXPECT_NE(asked[0].filters[14].patterns.find("*.opus"), std::string::npos);
    EXPECT_EQ(asked[0].filters[15].patterns, "*");
    EXPECT_EQ(asked[0].owner, form_.get());
    EXPECT_EQ(asked[0].initialFolder, "") << "no folder used yet";
    // One row was there and two of the three chosen files can be measured: 1 + 2 = 3. The new rows
    // take indices 1 and 2, and playback starts at 1, the first of them.
    ASSERT_EQ(shared_.model.Count(), 3) << "the file that does not measure is left out";
    EXPECT_EQ(shared_.model.CurrentItem(1).FileName, answer[0]);
    EXPECT_EQ(shared_.model.CurrentItem(2).FileName, answer[2]);
    EXPECT_EQ(shared_.model.CurrentTrack, 1);
    EXPECT_TRUE(Playing()) << "nothing played, so the first chosen file starts";
    EXPECT_EQ(PlayingFile(), answer[0]);
    EXPECT_FALSE(Button("OpenBtn").secondPair);

    // While something plays, more files only join the list; the dialog starts where the
    // last files came from.
    answer = {(kMedia / "tone-440-2s.wav").string()};
    ClickAt(Button("OpenBtn"));
    EXPECT_EQ(asked[1].initialFolder, kMedia.string());
    EXPECT_EQ(shared_.model.Count(), 4);
    EXPECT_EQ(shared_.model.CurrentTrack, 1);

    answer.clear();
    ClickAt(Button("OpenBtn"));
    EXPECT_EQ(shared_.model.Count(), 4) << "a cancelled dialog adds nothing";
}

TEST_F(MainWindowTest, MenuButtonOpensTheMainMenuWhoseEntriesCarryTheirCommands) {
    ui::Window credits;
    form_->SetThanksForm(credits);
    bool wasOpen = false;
    // The menu runs until closed; choose "О программе" from inside it.
    QTimer::singleShot(50, [&] {
        wasOpen = form_->MainPopup().IsOpen();
        form_->MainPopup().CloseMenu();
    });
    ClickAt(Button("MenuBtn"));
    EXPECT_TRUE(wasOpen);
    EXPECT_FALSE(Button("MenuBtn").secondPair);

    // The commands are run by handing the entries to MainControlClick directly, the handler that
    // buttons and menu entries share by taking the sender as its argument.
    form_->MainControlClick(form_->MainPopup().Item(0));
    EXPECT_TRUE(credits.Visible());
    form_->MainControlClick(form_->MainPopup().Item(17));
    EXPECT_EQ(closeRequests_, 1);
    form_->MainControlClick(form_->MainPopup().Item(8)); // another issue gives it its command
    EXPECT_EQ(closeRequests_, 1);
}

TEST_F(MainWindowTest, CloseAndPlaylistButtons) {
    ClickAt(Button("CloseBtn"));
    EXPECT_EQ(closeRequests_, 1);
    // The click only asks for the window to be closed, once; the window itself still exists here,
    // which is why its button can be examined.
    EXPECT_TRUE(Button("CloseBtn").secondPair) << "the close button is not reset";

    playList_.window.Show();
    // EqBtn shows and hides the playlist window.
    ClickAt(Button("EqBtn"));
    EXPECT_FALSE(playList_.window.Visible());
    ClickAt(Button("EqBtn"));
    EXPECT_TRUE(playList_.window.Visible());
    EXPECT_FALSE(Button("EqBtn").secondPair);
}

TEST_F(MainWindowTest, ForwardedFileReplacesThePlaylistAndPlays) {
    AddThree();
    ClickAt(Button("NextBtn"));
    ASSERT_TRUE(Playing());
    const fs::path spaced = fs::path(folder_.Folder()) / "My Music x.wav";
    fs::copy_file(kMedia / "tone-440-2s.wav", spaced);
    const QuibHandle old = Channel();

    // The forwarded text begins with a blank, which is not part of the path. Blanks inside the
    // path must survive, hence the file name with two of them.
    form_->OpenForwardedFile(" " + spaced.string());
    EXPECT_EQ(shared_.model.Count(), 1);
    EXPECT_EQ(shared_.model.CurrentTrack, 0);
    EXPECT_EQ(shared_.model.CurrentItem(0).FileName, spaced.string());
    EXPECT_NE(Channel(), old);
    EXPECT_TRUE(Playing());
    EXPECT_EQ(playList_.selected, std::vector<int>{0});
    // The storage still has a slot at index 1 although the count is now 1, so the former rows must
    // be emptied as well as no longer counted.
    EXPECT_TRUE(shared_.model.PlayListData[0][1].FileName.empty()) << "old records cleared";

    // None of these names a file: nothing, a lone blank, and two paths joined by a blank. They
    // must be turned down before the playlist is cleared, so the count and the number of
    // selections stay at 1.
    for (const std::string& ignored :
         {std::string(), std::string(" "), " " + spaced.string() + " " + spaced.string()})
        form_->OpenForwardedFile(ignored);
    EXPECT_EQ(shared_.model.Count(), 1);
    EXPECT_EQ(playList_.selected.size(), 1u);
}

// SetUp replaces the one in MainWindowTest without calling it, so no window exists until ShowWith
// makes one. The arguments have to be in the shared state, and the playlist and error handler
// attached, before the first Show, because that is when the argument is opened. Hiding and showing
// again afterwards lets each test notice a second playback or a repeated error.
class FirstShowTest : public MainWindowTest {
protected:
    void SetUp() override {
        OverrideProgramFolder(folder_.Folder());
        shared_.programFolder = folder_.Folder();
    }
    void ShowWith(std::vector<std::string> arguments) {
        shared_.arguments = std::move(arguments);
        form_ = std::make_unique<MainWindow>(shared_);
        form_->SetPlayList(playList_);
        form_->ShowError = [this](ui::Window* owner, const std::string& caption,
                                  const std::string& text) {
            errors_.push_back(caption + "|" + text);
            EXPECT_EQ(owner, form_.get());
        };
        form_->Show();
        Pump();
        form_->Hide();
        form_->Show(); // a later show plays nothing again
        Pump();
    }
    std::vector<std::string> errors_;
};

// Only the first argument is used; the second names no file, yet it causes neither a row nor an
// error.
TEST_F(FirstShowTest, PlaysTheFirstArgumentOnce) {
    ShowWith({(kMedia / "tone-440-2s.wav").string(), "ignored"});
    EXPECT_EQ(shared_.model.Count(), 1);
    EXPECT_TRUE(Playing());
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(form_->InfoBar().Text(), NowPlayingText(shared_.model.CurrentItem(0)));
}

TEST_F(FirstShowTest, AMissingFileIsReportedOnce) {
    ShowWith({"/no/such/file.mp3"});
    EXPECT_EQ(shared_.model.Count(), 0);
    // Each entry is the caption, a bar and the text. Comparing the whole vector also proves that
    // the second Show reported nothing more.
    EXPECT_EQ(errors_, std::vector<std::string>{"Ошибка! Невозможно воспроизвести файл.|Ошибка!"});
}

TEST_F(FirstShowTest, APlaylistArgumentIsReadAndItsFirstEntryPlays) {
    const fs::path list = fs::path(folder_.Folder()) / "mix.m3u";
    std::ofstream(list) << "#EXTM3U\r\n"
                        << (kMedia / "tone-440-2s.ogg").string()
                        << "\r\n#EXTINF:7,Нет файла\r\n/no/such/file.mp3\r\n";
    ShowWith({list.string()});
    ASSERT_EQ(shared_.model.Count(), 2);
    EXPECT_EQ(shared_.model.CurrentItem(1).Title, "Нет файла");
    // An entry of a playlist whose file does not exist stays as a row marked Missing, with its
    // title taken from the #EXTINF line. Unlike a missing file given as the argument itself, it
    // raises no error.
    EXPECT_TRUE(shared_.model.CurrentItem(1).Missing);
    EXPECT_EQ(shared_.model.CurrentTrack, 0);
    EXPECT_TRUE(Playing()) << "the list's first entry, not the list as audio";
    EXPECT_TRUE(errors_.empty());
}

// A file from the command line is appended, whereas a forwarded or dropped one replaces the list.
// With one row already there it gets index 1, and that index plays.
TEST_F(FirstShowTest, TheArgumentGoesAfterTheRowsKeptFromTheLastRunAndPlays) {
    MusicInfo kept;
    kept.FileName = (kMedia / "tone-440-2s.mp3").string();
    kept.Title = "kept";
    shared_.model.AppendItem(kept);
    ShowWith({(kMedia / "tone-440-2s.wav").string()});
    ASSERT_EQ(shared_.model.Count(), 2);
    EXPECT_EQ(shared_.model.CurrentItem(0).Title, "kept") << "the kept row stays whole";
    EXPECT_EQ(shared_.model.CurrentItem(1).FileName, (kMedia / "tone-440-2s.wav").string());
    EXPECT_EQ(shared_.model.CurrentTrack, 1);
    EXPECT_TRUE(Playing());
}

TEST_F(FirstShowTest, NoArgumentPlaysNothingAndReportsNothing) {
    ShowWith({});
    EXPECT_EQ(Channel(), 0u);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(MainWindowTest, DestructionSavesTheConfigurationBeforeReleasingTheLibrary) {
    Add("tone-440-2s.wav");
    ClickAt(Button("NextBtn"));
    ASSERT_TRUE(Playing());
    bool libraryUpWhenSaving = false;
    // The saving callback runs inside the window's destructor, while the local flag it captures is
    // still alive. A volume of 0 or more means the library is up at that moment; releasing it
    // first would leave the flag false.
    form_->SetSaveConfig([&] { libraryUpWhenSaving = BASS_GetVolume() >= 0; });
    form_.reset();
    EXPECT_TRUE(libraryUpWhenSaving);
    // The shared state outlives the window, so the channel has to be set back to 0 there; a handle
    // left behind would refer to a stream that went with the library.
    EXPECT_EQ(shared_.player.Channel, 0u);
    EXPECT_LT(BASS_GetVolume(), 0) << "the library is released";
}

} // namespace
