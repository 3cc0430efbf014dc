/*
 * Runs the real main, playlist, settings, effects and plug-ins windows against a private copy of
 * the program folder and checks that choices take effect at once and survive a restart. The
 * fixture builds the object graph in Start and takes it down in Stop, so a restart is simulated
 * inside one process with the configuration file as the link between the two runs. Language, snap
 * distance and equaliser state belong to the process and outlive a Stop, so tests reset them where
 * they must prove that a value came from the file. Audio goes to a null device whose clock is
 * moved by hand. Errors are collected in a vector instead of being shown.
 */
#include "app/ShellOptions.h"
#include "app/Config.h"
#include "app/EffectsWindow.h"
#include "app/FormPlayListHost.h"
#include "app/MainWindow.h"
#include "app/PluginsWindow.h"
#include "app/SettingsWindow.h"

#include "platform/audio/quibaudio_null.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/MenuWidget.h"
#include "playlist/AddTrack.h"
#include "playlist/PlayListWindow.h"
#include "playlist/WindowSnap.h"
#include "skin/controls/SkinBox.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinMenuItem.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinPopupMenu.h"
#include "skin/controls/SkinSeekBar.h"
#include "skin/files/BitmapFiles.h"
#include "skin/files/ProgramFolder.h"
#include "skin/files/SkinFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <zip.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace quib;
namespace fs = std::filesystem;

namespace {

const fs::path kMedia = fs::path(QUIB_BINARY_DIR) / "test-media";

// A function-local static gives the application one owner that exists from the first call,
// whatever the order of static initialisation, and that AppEnvironment can empty before the
// process ends.
std::unique_ptr<ui::Application>& AppHolder() {
    static std::unique_ptr<ui::Application> app;
    return app;
}

ui::Application& App() {
    // Qt keeps referring to argc and argv for as long as the application lives, so they must be
    // static, not locals of this call.
    static int argc = 1;
    static char name[] = "shell-options-test";
    static char* argv[] = {name, nullptr};
    if (!AppHolder())
        AppHolder() = std::make_unique<ui::Application>(argc, argv);
    return *AppHolder();
}

// GoogleTest calls SetUp once before the first test and TearDown after the last, so all tests
// share one application and it is destroyed while main is still running, not during static
// destruction.
class AppEnvironment : public testing::Environment {
public:
    void SetUp() override {
        App();
        // Lowers the shortest allowed button fade to zero, so that tests need not wait for one.
        SkinButton::SetMinimumFade(std::chrono::milliseconds(0));
    }
    void TearDown() override { AppHolder().reset(); }
};
// Registration happens during static initialisation, before the tests run. GoogleTest takes
// ownership of the environment, so this pointer must not be deleted.
testing::Environment* const kAppEnvironment = testing::AddGlobalTestEnvironment(new AppEnvironment);

// A program folder of its own with both skins the build drew and its plug-ins, a data
// folder and a user data folder of its own.
class ShellOptionsTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name gives each test its own folder, even when several test
        // processes run side by side. Whatever an aborted run with the same id left there is
        // removed first, because the copies below expect a fresh target.
        root_ = fs::temp_directory_path() /
                ("quib-options-" + std::to_string(getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        const fs::path built(QUIB_PROGRAM_DIR);
        fs::create_directories(root_ / "program" / "data");
        fs::copy(built / "Skins", root_ / "program" / "Skins", fs::copy_options::recursive);
        fs::copy_file(built / "Analog.bmp", root_ / "program" / "Analog.bmp");
        // Plug-ins are optional in a build. Tests that need them check for them and skip or
        // shorten themselves.
        if (fs::exists(built / "Vis"))
            fs::copy(built / "Vis", root_ / "program" / "Vis", fs::copy_options::recursive);
        // Must be set before Start, so that skins installed for the user land below root_ and not
        // in the real home folder.
        setenv("XDG_DATA_HOME", (root_ / "user").c_str(), 1);
        // The closing slash is part of the value: other paths are made by plain concatenation,
        // such as program_ + "data/config.ini".
        program_ = (root_ / "program").string() + "/";
        config_ = program_ + "data/config.ini";
        OverrideProgramFolder(program_);
        Start();
    }
    void TearDown() override {
        // The windows go first, because ending the options may still write the configuration,
        // which needs the folder that is removed below.
        Stop();
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(root_);
        // Snap distance and language are process-wide, so they are put back for the next test.
        // Several tests compare Russian texts and rely on this.
        SetSnapDistance(kSnapDistance);
        i18n::SetLanguage(i18n::Language::Russian);
    }

    // Builds the windows the way the program does, reading the configuration.
    void Start() {
        shared_ = std::make_unique<SharedState>();
        shared_->programFolder = program_;
        // The skin is settled before any window exists, since the windows draw from
        // shared_->skinFolder. If the configured skin cannot be used, the reason goes to
        // startProblem_ and a fallback folder is returned.
        shared_->skinFolder = ShellOptions::StartSkinFolder(program_, config_, &startProblem_);
        shared_->menuPainter.SetMenuFile(shared_->SkinFolder() + "menu.bmp");
        shared_->dataFolder = program_ + "data/";
        // Has to be known before the playlist window is built. With remembering switched off, the
        // run starts with empty lists.
        shared_->fresh = !ShellOptions::RemembersPlayLists(config_);
        form_ = std::make_unique<MainWindow>(*shared_);
        // From here playback moves on when a test calls QuibNull_Render, not with real time, so
        // positions do not depend on how fast the machine is.
        ASSERT_TRUE(QuibNull_SetManualClock(1));
        host_ = std::make_unique<FormPlayListHost>(*form_);
        playList_ = std::make_unique<PlayListWindow>(*shared_, *host_);
        form_->SetPlayList(*playList_);
        // Replaced before ShellOptions is built, so that errors raised while it applies the
        // configuration are caught as well. Caption and text are joined, which lets a test search
        // both at once.
        form_->ShowError = [this](ui::Window*, const std::string& caption,
                                  const std::string& text) { errors_.push_back(caption + text); };
        // Comes last because it works on the shared state and on both windows, which must be
        // complete by then.
        options_ = std::make_unique<ShellOptions>(*shared_, *form_, *playList_, config_);
        form_->Show();
        playList_->Show();
    }
    // Takes things down in reverse order of construction: the options refer to both windows, the
    // windows to the shared state. Ending the options also writes changes that were still waiting,
    // so a test may restart without calling Flush.
    void Stop() {
        options_.reset();
        playList_.reset();
        host_.reset();
        form_.reset();
        shared_.reset();
    }
    // Keeps the files and the process-wide state. References to windows, buttons or menus taken
    // before this call are dangling after it and must be fetched again.
    void Restart() {
        Stop();
        Start();
    }

    // Finds a control by Qt object name and type. Renaming a control in one of the windows
    // therefore breaks these tests at run time, not when they are compiled.
    template <typename T> T& Widget(QWidget* window, const char* name) {
        T* widget = window->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    std::string Skin(const std::string& name, const std::string& file) const {
        return program_ + "Skins/" + name + "/" + file;
    }

    fs::path root_;
    std::string program_;
    std::string config_;
    std::string startProblem_;
    // Not cleared by Restart, so counts of errors run over the whole test.
    std::vector<std::string> errors_;
    // The order of these members matters: they are destroyed from the last to the first, which is
    // the same order that Stop uses.
    std::unique_ptr<SharedState> shared_;
    std::unique_ptr<MainWindow> form_;
    std::unique_ptr<FormPlayListHost> host_;
    std::unique_ptr<PlayListWindow> playList_;
    std::unique_ptr<ShellOptions> options_;
};

bool SamePixels(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    // Sizes are compared first, because std::equal takes its length from the first range alone and
    // would read past the end of a smaller second bitmap.
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin());
}

TEST_F(ShellOptionsTest, ASkinChangeRedrawsBothWindowsAndKeepsPlaybackRowsAndPlaces) {
    for (const char* media : {"tone-440-2s.wav", "tone-440-2s.ogg"})
        AddTrack(shared_->model, (kMedia / media).string(), shared_->model.Count());
    playList_->RepaintCurrentList();
    ASSERT_TRUE(form_->Engine().PlayFile((kMedia / "tone-440-2s.wav").string()));
    const QuibHandle playing = shared_->player.Channel;
    // Moves playback forward so that the position is above 0. Otherwise a seek bar reset by the
    // skin change would look the same as one that was kept.
    QuibNull_Render(4410);
    SkinButton& repeat = *form_->Button("RepeatBtn");
    repeat.Click();
    ASSERT_TRUE(repeat.secondPair);
    form_->SetPosition(120, 130);
    const gfx::Rect listBounds = playList_->Bounds();
    // A deep copy is needed, since the panel's own picture is replaced by the skin change and the
    // old one is wanted for comparison.
    const gfx::Bitmap darkDock =
        static_cast<SkinPanel*>(playList_->FindControl("TopDock"))->Picture().Clone();

    ASSERT_TRUE(options_->ChangeSkin("Light"));
    EXPECT_TRUE(SamePixels(form_->MainImg().Picture(), LoadBitmapFile(Skin("Light", "main.bmp"))));
    EXPECT_FALSE(SamePixels(static_cast<SkinPanel*>(playList_->FindControl("TopDock"))->Picture(),
                            darkDock));
    const gfx::Bitmap& lightVis = form_->Vis().VisBackground();
    EXPECT_TRUE(SamePixels(lightVis, LoadBitmapFile(Skin("Light", "Spectrum.bmp"))));
    EXPECT_EQ(shared_->player.Channel, playing);
    EXPECT_EQ(BASS_ChannelIsActive(playing), QUIB_ACTIVE_PLAYING);
    EXPECT_EQ(shared_->model.Count(), 2);
    EXPECT_EQ(playList_->CurrentList()->Count(), 2);
    EXPECT_TRUE(form_->Button("RepeatBtn")->secondPair) << "the switch stays on";
    // The seek bar counts in bytes of the channel, so its range and position must match the
    // stream's length and position exactly after the controls are redrawn.
    EXPECT_EQ(form_->SeekBar().Max(), int(BASS_ChannelGetLength(playing, QUIB_POS_BYTE)));
    EXPECT_EQ(form_->SeekBar().Position(), int(BASS_ChannelGetPosition(playing, QUIB_POS_BYTE)));
    EXPECT_GT(form_->SeekBar().Position(), 0);
    EXPECT_EQ(form_->Left(), 120);
    EXPECT_EQ(playList_->Bounds(), listBounds);
    EXPECT_EQ(options_->SkinName(), "Light");
    EXPECT_TRUE(errors_.empty());

    // A skin whose pictures cut other pixels away gives both windows those shapes.
    fs::copy(program_ + "Skins/Light", program_ + "Skins/Cut", fs::copy_options::recursive);
    for (const char* file : {"main.bmp", "PlsTopDock_skin.bmp"}) {
        gfx::Bitmap picture = LoadBitmapFile(Skin("Cut", file));
        // The colour of pixel (0,0) marks what is cut out of the window. Painting x 60 to 63 and y
        // 4 to 7 with it makes a 4 by 4 hole, so (61,5) falls outside the mask while (65,5), just
        // to the right, stays inside.
        for (int y = 4; y < 8; ++y)
            for (int x = 60; x < 64; ++x)
                picture.Row(y)[x] = picture.At(0, 0);
        gfx::WriteBmpFile(Skin("Cut", file), picture);
    }
    // Shows that the point is solid in the light skin, so the hole seen later can come from the
    // new skin alone.
    EXPECT_TRUE(form_->Widget().mask().contains(QPoint(61, 5)));
    EXPECT_TRUE(playList_->Widget().mask().contains(QPoint(61, 5)));
    ASSERT_TRUE(options_->ChangeSkin("Cut"));
    EXPECT_FALSE(form_->Widget().mask().contains(QPoint(61, 5)));
    EXPECT_FALSE(playList_->Widget().mask().contains(QPoint(61, 5)));
    EXPECT_TRUE(form_->Widget().mask().contains(QPoint(65, 5)));
    ASSERT_TRUE(options_->ChangeSkin("Light"));

    // A skin that lacks a picture is refused by name; the light skin stays.
    fs::copy(program_ + "Skins/Light", program_ + "Skins/Broken", fs::copy_options::recursive);
    fs::remove(Skin("Broken", "Time_skin.bmp"));
    EXPECT_FALSE(options_->ChangeSkin("Broken"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("Time_skin.bmp"), std::string::npos) << errors_[0];
    EXPECT_TRUE(SamePixels(form_->MainImg().Picture(), LoadBitmapFile(Skin("Light", "main.bmp"))));

    // The choice is kept; a start with a skin that broke meanwhile falls back to MainSkin.
    options_->Flush();
    // A new start must read "Light" from the file, as the skin name held in memory went with the
    // old options.
    Restart();
    EXPECT_EQ(options_->SkinName(), "Light");
    EXPECT_TRUE(SamePixels(form_->MainImg().Picture(), LoadBitmapFile(Skin("Light", "main.bmp"))));
    fs::remove(Skin("Light", "PlsLBrdr_skin.bmp"));
    Restart();
    EXPECT_EQ(options_->SkinName(), "MainSkin");
    // At a start the problem is reported through startProblem_ rather than ShowError, and it names
    // the picture that could not be found.
    EXPECT_NE(startProblem_.find("PlsLBrdr_skin.bmp"), std::string::npos) << startProblem_;
}

// The main menu's submenus cascade: each opens beside its entry while the main menu stays
// open and marked on it, and a choice in one closes both.
TEST_F(ShellOptionsTest, TheMainMenusSubmenusOpenBesideTheirEntries) {
    SkinPopupMenu& menu = form_->MainPopup();
    int skinsEntry = -1;
    for (int i = 0; i < menu.Count(); ++i)
        if (menu.Item(i).Name() == "SkinsItem")
            skinsEntry = i;
    ASSERT_GE(skinsEntry, 0);
    const int entries[] = {7, 10, skinsEntry, 15}; // sleep, utilities, skins, language
    // Popup does not return until the menu is closed, so the steps are queued first and run inside
    // its event loop. Capturing locals by reference is fine here because this function is still
    // waiting in Popup meanwhile.
    QTimer::singleShot(0, [&] {
        ui::MenuWidget& w = *menu.OpenWidget();
        for (const int entry : entries) {
            SCOPED_TRACE(entry);
            const gfx::Rect r = menu.ItemRect(entry);
            QTest::mouseMove(&w, QPoint(r.left + 10, r.top + r.Height() / 2));
            // A submenu opens after the pointer has rested on its entry for the delay; the extra
            // 100 ms leave room for a slow machine.
            QTest::qWait(ui::MenuWidget::kSubmenuDelayMs + 100);
            ui::MenuWidget* sub = w.Submenu();
            ASSERT_NE(sub, nullptr);
            EXPECT_TRUE(sub->isVisible());
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(menu.Highlighted(), entry);
            // QRect::right() is the last column inside the rectangle, hence the + 1: a menu at x
            // 200 and 150 wide has right() 349, and its submenu starts at 350. The top lines up
            // with the entry.
            EXPECT_EQ(sub->pos(), QPoint(w.geometry().right() + 1, w.y() + r.top));
        }
        // "English" in the language menu, the last one open.
        ui::MenuWidget& languages = *w.Submenu();
        // ItemRect is relative to the menu it belongs to, so the point can be sent to the
        // submenu's widget as it is.
        const gfx::Rect english = form_->LanguagePopup().ItemRect(1);
        const QPoint at(english.left + 10, english.top + english.Height() / 2);
        QTest::mouseMove(&languages, at);
        QTest::mouseClick(&languages, Qt::LeftButton, {}, at);
    });
    menu.Popup({200, 150});
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_FALSE(form_->LanguagePopup().IsOpen());
    EXPECT_EQ(i18n::CurrentLanguage(), i18n::Language::English);
    EXPECT_EQ(form_->LanguagePopup().Item(1).Caption(), "• English") << "marked as it opened";
}

TEST_F(ShellOptionsTest, TheSkinsMenuListsTheSkinsAndInstallsAnArchive) {
    SkinPopupMenu* menu = &options_->BuildSkinsMenu();
    std::vector<std::string> names;
    // The names are internal keys and do not change with the language, unlike the captions, which
    // also carry the bullet of the current skin.
    for (const auto& item : menu->Items())
        names.push_back(item->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Skin:Light", "Skin:MainSkin", "", "InstallSkin",
                                               "InstallSkinFolder"}));
    EXPECT_EQ(menu->Item(1).Caption(), "• MainSkin");

    const std::string zipPath = (root_ / "Sea.zip").string();
    int code = 0;
    zip_t* z = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // Each file is stored below "Sea/", the folder that gives the installed skin its name. libzip
    // reads the sources when the archive is closed, so the files must still be there at zip_close.
    for (const fs::directory_entry& e : fs::directory_iterator(program_ + "Skins/Light"))
        zip_file_add(z, ("Sea/" + e.path().filename().string()).c_str(),
                     zip_source_file(z, e.path().c_str(), 0, 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    // Stands in for the file dialog, which would block the test.
    options_->ChooseSkinArchive = [&] { return std::optional<std::string>(zipPath); };
    menu->Item(3).Click();
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(options_->SkinName(), "Sea");
    // The archive is unpacked below XDG_DATA_HOME and not beside the skins that came with the
    // program, and the new skin is put to use at once.
    EXPECT_TRUE(fs::exists(root_ / "user" / "quib" / "Skins" / "Sea" / "main.bmp"));
    EXPECT_EQ(shared_->SkinFolder(), UserSkinsFolder() + "Sea/");
}

TEST_F(ShellOptionsTest, EffectsTakeEffectAtOnceAndSurviveARestart) {
    // Hands the real menu item to the handler as the clicked control, which is the route a choice
    // in the main menu takes.
    form_->MainControlClick(*[&]() -> ui::MenuItem* {
        for (const auto& item : form_->MainPopup().Items())
            if (item->Name() == "EffectsItem")
                return item.get();
        return nullptr;
    }());
    EffectsWindow* window = options_->EffectsForm();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    Widget<QCheckBox>(window, "EqEnabled").setChecked(true);
    // The sliders hold whole tenths of a decibel: 65 stands for 6.5 dB, and -30 on the preamp for
    // -3.0 dB.
    Widget<QSlider>(window, "Band3").setValue(65);
    Widget<QSlider>(window, "Preamp").setValue(-30);
    float gain = 0;
    ASSERT_TRUE(QuibEq_GetBand(3, &gain));
    EXPECT_FLOAT_EQ(gain, 6.5f);
    EXPECT_FLOAT_EQ(QuibEq_GetPreamp(), -3.0f);
    EXPECT_EQ(QuibEq_IsEnabled(), 1);

    QComboBox& presets = Widget<QComboBox>(window, "Presets");
    // Qt emits activated for a user's choice and not when code sets the index, so the tests emit
    // it themselves. The key "Bass" is looked up as item data, independent of the translated
    // caption.
    presets.activated(presets.findData("Bass"));
    ASSERT_TRUE(QuibEq_GetBand(0, &gain));
    EXPECT_FLOAT_EQ(gain, 7.0f);
    EXPECT_EQ(Widget<QSlider>(window, "Band0").value(), 70);
    // Moves a band away from the "Bass" preset before saving, so "Моя" holds values of its own.
    Widget<QSlider>(window, "Band9").setValue(-120);
    Widget<QLineEdit>(window, "PresetName").setText("Моя");
    Widget<QPushButton>(window, "SavePreset").click();
    EXPECT_GE(presets.findData("Моя"), 0);

    QComboBox& mode = Widget<QComboBox>(window, "ReplayGainMode");
    mode.setCurrentIndex(2);
    mode.activated(2);
    Widget<QDoubleSpinBox>(window, "ReplayGainDefault").setValue(-4.5);
    EXPECT_EQ(options_->Effects().replayGain.mode, ReplayGainMode::Album);

    // Written once the changes rest, without waiting for the end.
    QTest::qWait(600);
    // -120 tenths are written as "-12", under the name of the tenth band.
    EXPECT_EQ(ReadConfigFile(config_).Value("Effects", "Eq16k"), "-12");
    const EffectsSettings chosen = options_->Effects();
    // The equaliser outlives the windows. Clearing it here means that the values found after the
    // restart must have been read from the file and applied again.
    QuibEq_Enable(0);
    QuibEq_SetBand(0, 0);
    Restart(); // the change is written by the options' end at the latest
    EXPECT_EQ(options_->Effects(), chosen);
    EXPECT_EQ(QuibEq_IsEnabled(), 1);
    ASSERT_TRUE(QuibEq_GetBand(9, &gain));
    EXPECT_FLOAT_EQ(gain, -12.0f);
    ASSERT_TRUE(QuibEq_GetBand(0, &gain));
    EXPECT_FLOAT_EQ(gain, 7.0f);
    options_->ShowEffects();
    EXPECT_EQ(Widget<QSlider>(options_->EffectsForm(), "Band9").value(), -120);
    // Puts the process-wide equaliser back to neutral, since TearDown does not do so and later
    // tests share it.
    QuibEq_Enable(0);
    for (uint32_t b = 0; b < 10; ++b)
        QuibEq_SetBand(b, 0);
    QuibEq_SetPreamp(0);
}

TEST_F(ShellOptionsTest, EachSettingTakesEffectAtOnceAndSurvivesARestart) {
    options_->MenuCommand("SettingsItem");
    SettingsWindow* window = options_->SettingsForm();
    ASSERT_NE(window, nullptr);
    // The box shows seconds while the engine and the file hold milliseconds, so 2.5 becomes 2500.
    Widget<QDoubleSpinBox>(window, "CrossFade").setValue(2.5);
    EXPECT_EQ(form_->Engine().CurrentOptions().crossFadeMs, 2500);
    Widget<QCheckBox>(window, "FadeAllFormats").setChecked(true);
    EXPECT_TRUE(form_->Engine().CurrentOptions().fadeAllFormats);
    Widget<QSpinBox>(window, "SnapDistance").setValue(23);
    EXPECT_EQ(SnapDistance(), 23);
    Widget<QCheckBox>(window, "AlwaysOnTop").setChecked(true);
    EXPECT_TRUE(form_->StayOnTop());
    EXPECT_TRUE(form_->Button("StayOnTop")->secondPair);
    Widget<QCheckBox>(window, "ShowRemaining").setChecked(true);
    EXPECT_TRUE(form_->ShowRemaining());
    // The click on the time turns the remaining time off without touching the setting. Changing
    // another setting right after must not apply the old value of "ShowRemaining" again.
    form_->MainControlClick(form_->TimeBox());
    Widget<QSpinBox>(window, "SnapDistance").setValue(22);
    EXPECT_FALSE(form_->ShowRemaining()) << "a click on the time stays until the setting changes";
    // Back to 23, the value expected after the restart.
    Widget<QSpinBox>(window, "SnapDistance").setValue(23);
    QComboBox& rg = Widget<QComboBox>(window, "ReplayGainMode");
    rg.setCurrentIndex(1);
    rg.activated(1);
    EXPECT_EQ(options_->Effects().replayGain.mode, ReplayGainMode::Track);
    options_->ShowEffects();
    rg.setCurrentIndex(2);
    rg.activated(2);
    EXPECT_EQ(Widget<QComboBox>(options_->EffectsForm(), "ReplayGainMode").currentIndex(), 2)
        << "an open effects window follows";
    // Leaves Track as the final choice, which differs from the Album just tried and is what the
    // restart has to bring back.
    rg.setCurrentIndex(1);
    rg.activated(1);
    QComboBox& sleep = Widget<QComboBox>(window, "SleepAction");
    sleep.setCurrentIndex(2);
    sleep.activated(2);
    EXPECT_EQ(form_->Sleep().Action(), SleepAction::Suspend);
    QComboBox& language = Widget<QComboBox>(window, "Language");
    language.setCurrentIndex(1);
    language.activated(1);
    EXPECT_EQ(i18n::CurrentLanguage(), i18n::Language::English);
    EXPECT_EQ(window->windowTitle().toStdString(), "Settings");
    QComboBox& vis = Widget<QComboBox>(window, "Visualisation");
    // Needs at least two plug-ins besides the first entry; with fewer, this part is left out.
    if (vis.count() > 2) {
        vis.setCurrentIndex(2);
        vis.activated(2);
        EXPECT_EQ(form_->Vis().ActiveVis(), 2);
    }
    EXPECT_EQ(Widget<QComboBox>(window, "OutputDevice").itemText(0).toStdString(), "default");

    // A new start: the process's language is the default again until the file is read.
    Stop();
    // Without these two resets the old values would simply still be there, and the checks after
    // Start would pass even if nothing had been read.
    i18n::SetLanguage(i18n::Language::Russian);
    SetSnapDistance(kSnapDistance);
    Start();
    EXPECT_EQ(form_->Engine().CurrentOptions().crossFadeMs, 2500);
    EXPECT_TRUE(form_->Engine().CurrentOptions().fadeAllFormats);
    EXPECT_EQ(SnapDistance(), 23);
    EXPECT_TRUE(form_->StayOnTop());
    EXPECT_TRUE(form_->Button("StayOnTop")->secondPair);
    EXPECT_TRUE(form_->ShowRemaining());
    EXPECT_EQ(options_->Effects().replayGain.mode, ReplayGainMode::Track);
    EXPECT_EQ(i18n::CurrentLanguage(), i18n::Language::English);
    EXPECT_EQ(form_->Sleep().Action(), SleepAction::Suspend);
    options_->ShowSettings();
    EXPECT_EQ(Widget<QComboBox>(options_->SettingsForm(), "SleepAction").currentIndex(), 2);
    const ConfigIni ini = ConfigIni::Parse([&] {
        std::ifstream in(config_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    // Looks at the raw text, so that a change of unit or key name shows up even if reader and
    // writer changed together.
    EXPECT_EQ(ini.Value("Settings", "CrossFade"), "2500");
    EXPECT_EQ(ini.Value("Main", "Language"), "en");
}

// The settings window stays open while the same choices are made on the face and in its
// menus; a change of another setting there must not put back what it showed before.
TEST_F(ShellOptionsTest, ChoicesMadeOnTheFaceStandWhileTheSettingsWindowIsOpen) {
    options_->ShowSettings();
    SettingsWindow* window = options_->SettingsForm();
    QCheckBox& onTop = Widget<QCheckBox>(window, "AlwaysOnTop");
    onTop.setChecked(true);
    ASSERT_TRUE(form_->StayOnTop());
    SkinButton& pin = *form_->Button("StayOnTop");
    // Sends a real mouse click to the button's widget, so the whole route from the button through
    // the window to the options is covered.
    QTest::mouseClick(&pin.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QCoreApplication::processEvents();
    ASSERT_FALSE(form_->StayOnTop());
    EXPECT_FALSE(onTop.isChecked()) << "the open window shows the button's choice";

    // The first entry is there without any plug-in, so more than one entry means that a plug-in
    // can be chosen.
    const bool hasPlugins = form_->VisPopup().Count() > 1;
    if (hasPlugins)
        form_->VisPopup().Item(1).Click();
    const int chosenVis = form_->Vis().ActiveVis();
    SkinPopupMenu& sleepMenu = form_->SleepPopup();
    // The entry is found by part of its Russian caption, as it may carry a mark in front. This
    // depends on the language being Russian when the test starts.
    for (int i = 0; i < sleepMenu.Count(); ++i)
        if (sleepMenu.Item(i).Caption().find("Спящий режим") != std::string::npos)
            sleepMenu.Item(i).Click();
    ASSERT_EQ(form_->Sleep().Action(), SleepAction::Suspend);

    // Changing two unrelated settings makes the window pass its settings on. If it still held what
    // it showed at first, the pin, the visualisation and the sleep action would jump back here.
    Widget<QSpinBox>(window, "SnapDistance").setValue(17);
    Widget<QCheckBox>(window, "FadeAllFormats").setChecked(true);
    EXPECT_FALSE(form_->StayOnTop());
    EXPECT_FALSE(pin.secondPair);
    EXPECT_EQ(form_->Vis().ActiveVis(), chosenVis);
    EXPECT_EQ(form_->Sleep().Action(), SleepAction::Suspend);

    Restart();
    EXPECT_FALSE(form_->StayOnTop());
    EXPECT_EQ(SnapDistance(), 17);
    EXPECT_EQ(form_->Sleep().Action(), SleepAction::Suspend);
}

TEST_F(ShellOptionsTest, EscapeClosesTheSettingsEffectsAndPluginsWindows) {
    options_->ShowSettings();
    options_->ShowEffects();
    options_->ShowPlugins();
    for (QWidget* window : std::initializer_list<QWidget*>{
             options_->SettingsForm(), options_->EffectsForm(), options_->PluginsForm()}) {
        ASSERT_TRUE(window->isVisible());
        window->activateWindow();
        // The key goes straight to the window, so the result does not depend on which window the
        // desktop has given the focus.
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
}

TEST_F(ShellOptionsTest, QtsOwnDialogTextsFollowTheLanguage) {
    if (!fs::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString() +
                    "/qtbase_ru.qm"))
        GTEST_SKIP() << "Qt's Russian translations are not installed";
    // Qt returns the source text when it has no translation, so "Cancel" below shows that the
    // Russian translator is gone, and the last check that it can be installed again.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Отмена");
    form_->LanguagePopup().Item(1).Click(); // "English"
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancel");
    form_->LanguagePopup().Item(0).Click();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Отмена");
}

TEST_F(ShellOptionsTest, ALanguageChosenInTheMainMenuIsKeptToo) {
    form_->LanguagePopup().Item(1).Click(); // "English"
    Stop();
    // Sets the process back to Russian, so that English after Start can only come from the
    // configuration.
    i18n::SetLanguage(i18n::Language::Russian);
    Start();
    EXPECT_EQ(i18n::CurrentLanguage(), i18n::Language::English);
    form_->LanguagePopup().Item(0).Click();
    // Had the second choice not been saved, this start would read the earlier English from the
    // file and switch back to it.
    Restart();
    EXPECT_EQ(i18n::CurrentLanguage(), i18n::Language::Russian);
}

TEST_F(ShellOptionsTest, RememberingThePlaylistsFollowsTheSettingAtOnceAndAtTheNextStart) {
    auto add = [this](const char* media) {
        // Inserting at Count() appends. The repaint follows because the track is added to the
        // model directly, behind the window's back.
        AddTrack(shared_->model, (kMedia / media).string(), shared_->model.Count());
        playList_->RepaintCurrentList();
    };
    add("tone-440-2s.wav");
    Restart();
    ASSERT_EQ(shared_->model.Count(), 1) << "kept by default";

    options_->ShowSettings();
    Widget<QCheckBox>(options_->SettingsForm(), "RememberPlaylists").setChecked(false);
    // Saving stops as soon as the box is cleared, not at the next start, so the track added below
    // is never stored.
    EXPECT_EQ(playList_->Persistence(), nullptr);
    add("tone-440-2s.ogg");
    Restart();
    EXPECT_EQ(shared_->model.Count(), 0) << "neither the last lists nor the older ones";
    EXPECT_EQ(playList_->Persistence(), nullptr);

    options_->ShowSettings();
    // Switching it on again creates the persistence at once, so the next two tracks are saved in
    // this same run.
    Widget<QCheckBox>(options_->SettingsForm(), "RememberPlaylists").setChecked(true);
    ASSERT_NE(playList_->Persistence(), nullptr);
    add("tone-440-2s.mp3");
    add("tone-440-2s.wav");
    Restart();
    // Exactly two: the tracks stored before remembering was switched off must not come back along
    // with the new ones.
    EXPECT_EQ(shared_->model.Count(), 2);
}

TEST_F(ShellOptionsTest, ThePluginsWindowListsThePluginsAndActivatesOne) {
    options_->MenuCommand("PluginsItem");
    PluginsWindow* window = options_->PluginsForm();
    ASSERT_NE(window, nullptr);
    QTableWidget& table = Widget<QTableWidget>(window, "Plugins");
    const auto& entries = form_->Vis().VisMenuEntries();
    // Has to hold before the loop, which uses the row number as an index into entries.
    ASSERT_EQ(table.rowCount(), static_cast<int>(entries.size()));
    if (entries.empty())
        GTEST_SKIP() << "no plug-ins built";
    for (int row = 0; row < table.rowCount(); ++row) {
        EXPECT_EQ(table.item(row, 0)->text().toStdString(), entries[size_t(row)].Caption);
        EXPECT_EQ(table.item(row, 1)->text().toStdString(),
                  fs::path(entries[size_t(row)].Path).filename().string());
        EXPECT_EQ(table.item(row, 2)->text().toStdString(), "1.2.4.0");
        EXPECT_FALSE(table.item(row, 3)->text().isEmpty());
    }
    window->Activate(table.rowCount() - 1);
    // Rows count from 0 and active plug-ins from 1: with three rows, activating row 2 makes
    // ActiveVis 3.
    EXPECT_EQ(form_->Vis().ActiveVis(), table.rowCount());
    EXPECT_EQ(table.item(table.rowCount() - 1, 4)->text().toStdString(), "да");
    // The mark belongs to one row at a time, so the first must be empty unless it is also the
    // last.
    EXPECT_TRUE(table.item(0, 4)->text().isEmpty() || table.rowCount() == 1);
}

} // namespace

TEST_F(ShellOptionsTest, TheCdDriveSettingIsWhatTheDiscEntryReads) {
    options_->MenuCommand("SettingsItem");
    SettingsWindow* window = options_->SettingsForm();
    ASSERT_NE(window, nullptr);
    QComboBox& drive = Widget<QComboBox>(window, "CdDevice");
    ASSERT_GE(drive.count(), 1);
    EXPECT_EQ(drive.itemData(0).toString(), QString()) << "first: no drive named";
    // A drive that is not listed (here a path with no disc) is kept and shown as the choice.
    options_->Player().cdDevice = "/nonexistent/cdrom";
    // The field was changed directly, so the options have to be told. Opening the settings again
    // then refreshes the same window, which keeps the drive reference valid.
    options_->PlayerChanged();
    options_->MenuCommand("SettingsItem");
    EXPECT_EQ(drive.currentData().toString(), QString("/nonexistent/cdrom"));
    std::vector<std::string> messages;
    // Collects the messages in place of a dialog that would wait for an answer.
    playList_->ShowMessage = [&](const std::string&, const std::string& text) {
        messages.push_back(text);
    };
    playList_->AddDisc();
    // Comparing the whole vector also proves that there was one message and no second one.
    EXPECT_EQ(messages, std::vector<std::string>{"В приводе нет аудиодиска."})
        << "the setting's drive was read";
    drive.setCurrentIndex(0);
    // Choosing the first entry must clear the path and not leave the unlisted drive in force.
    drive.activated(0);
    EXPECT_EQ(options_->Player().cdDevice, "");
}
