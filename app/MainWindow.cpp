/*
 * Runs the player's main window: it builds the skinned face, turns clicks, menus, drops and
 * messages into commands, and draws the playing state. Commands change the shared playlist model
 * and then ask the engine to play, and the playlist window is told to repaint through playList_.
 * One timer drives the visualisation and another the time, seek bar and bit rate. The end of a
 * track comes back as a posted message, which picks the next one. Audio has to be open before the
 * face is built, and the face complete before the timers start.
 */
#include "app/MainWindow.h"

#include "app/FileInfoWindow.h"
#include "app/GlyphText.h"
#include "app/IntakeProgress.h"
#include "app/MainWindowLayout.h"
#include "app/RadioMenu.h"
#include "app/SleepNotice.h"
#include "app/StartupFailure.h"
#include "app/StationStatus.h"
#include "app/StatusText.h"
#include "app/TextWindow.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/KeyShape.h"
#include "platform/session/Logind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "playlist/AddTrack.h"
#include "playlist/AdvanceRules.h"
#include "playlist/PlayListFile.h"
#include "playlist/PlayListIntake.h"
#include "playlist/TrackText.h"
#include "playlist/WindowSnap.h"
#include "skin/controls/SkinBox.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinInfoBar.h"
#include "skin/controls/SkinMenuItem.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinPopupMenu.h"
#include "skin/controls/SkinSeekBar.h"
#include "skin/controls/SkinVolumeBar.h"
#include "skin/files/BitmapFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <typeinfo>

namespace quib {

namespace {

namespace layout = mainlayout;

constexpr int kTimer1Ms = 20;
constexpr int kTimer3Ms = 100;
constexpr std::chrono::milliseconds kRampStep{2};
constexpr const char* kPlayErrorCaption = i18n::TrNoop("Ошибка! Невозможно воспроизвести файл.");
constexpr const char* kPlayErrorText = i18n::TrNoop("Ошибка!");

// The player's fade timer on a UI timer.
class UiIntervalTimer final : public IntervalTimer {
public:
    void SetInterval(int milliseconds) override { timer_.SetInterval(milliseconds); }
    void SetEnabled(bool enabled) override { timer_.SetEnabled(enabled); }
    bool Enabled() const override { return timer_.Enabled(); }
    void SetHandler(std::function<void()> handler) override {
        // The timer passes itself to its handler; the wrapper drops that argument, so the player's
        // side needs no UI type.
        timer_.SetHandler([handler = std::move(handler)](ui::Timer&) { handler(); });
    }

private:
    ui::Timer timer_;
};

// Requires an existing application, since the pointer is dereferenced unchecked. The constructor
// allows for there being none and so asks Current() itself.
ui::Application& App() {
    return *ui::Application::Current();
}

} // namespace

MainWindow::MainWindow(SharedState& shared)
    : ui::Window(ui::WindowStyle::Borderless)
    , shared_(shared)
    , model_(shared.model)
    , player_(shared.player)
    , barAudio_(shared.player.Channel) {
    SetName("QuibForm");
    SetCaption("Quib - Media Player");
    SetPlainFill(true); // the face picture covers the window
    // The first window made under an application becomes its main window; a later one leaves that
    // role alone.
    if (ui::Application* app = ui::Application::Current(); app && !app->MainWindow())
        app->SetMainWindow(this);
    SetDropTarget(true);
    // The face panel gets a copy of this handler in BuildControls, because it covers the whole
    // window and drops land on it.
    OnFilesDropped = [this](ui::Control&, const std::vector<std::string>& paths, gfx::Point) {
        FilesDropped(paths);
    };
    SetClientSize(kWidth, kHeight);

    analog_ = LoadBitmapFile(shared_.programFolder + "Analog.bmp");
    if (!PlayerEngine::InitAudio()) {
        // The reason is copied out before the library is released, then travels in the exception.
        const std::string reason = QuibAudio_LastError();
        BASS_Free();
        throw NoSoundOutputError(reason);
    }
    try {
        BuildFace();
    } catch (...) {
        // The destructor will not run: the library is released here, so that the program's
        // end (or a test's next window) finds it free.
        BASS_Free();
        throw;
    }

    // The timers come last because their ticks use the boxes, the engine's channel and vis_, which
    // BuildFace creates.
    visTimer_ = std::make_unique<ui::Timer>(kTimer1Ms, [this](ui::Timer&) { RunVisTick(); });
    statusTimer_ = std::make_unique<ui::Timer>(kTimer3Ms, [this](ui::Timer&) { RunStatusTick(); });
    // Calls made during BuildFace had no timer to act on and returned early, so the timer is
    // matched to the active plug-in here.
    FollowActiveVis();
}

MainWindow::~MainWindow() {
    // The timers go first, so that no tick runs while the rest is being taken down. The
    // configuration is saved while the channel still exists, and the stream is freed before the
    // library that owns it.
    visTimer_.reset();
    statusTimer_.reset();
    sleepClock_.reset();
    if (saveConfig_)
        saveConfig_();
    if (player_.Channel != 0) {
        BASS_ChannelStop(player_.Channel);
        BASS_StreamFree(player_.Channel);
        // Cleared so that nobody takes the freed handle for a live stream.
        player_.Channel = 0;
    }
    BASS_Free();
}

void MainWindow::BuildFace() {
    menuPicture_ = LoadBitmapOrEmpty(Skin("menu.bmp"));
    // The menus precede the controls because the face and the analyser box take mainPopup_ and
    // visPopup_ as their context menus.
    BuildMenus();
    BuildControls();
    bitGlyphs_ = LoadBitmapOrEmpty(Skin("BRINFO_skin.bmp"));
    timeGlyphs_ = LoadBitmapFile(Skin("Time_skin.bmp"));
    showRemaining_ = false;
    engine_ = std::make_unique<PlayerEngine>(player_, *this, std::make_unique<UiIntervalTimer>());
    // Needs the face picture that BuildControls has loaded.
    ApplySkinRegion();

    // The hooks look at player_ and the controls when they are called, so a change of stream needs
    // no new registration.
    VisHostHooks hooks;
    hooks.channel = [this] { return player_.Channel; };
    hooks.advanceInfoBar = [this] {
        // The frame is marked for repainting before the info bar paints at once: both reach
        // the screen in that one repaint, not in two.
        ShowVisFrame();
        infoBar_->SetPosition(infoBar_->Position() + 1);
    };
    hooks.activeVisChanged = [this] { FollowActiveVis(); };
    vis_ = std::make_unique<VisHost>(visAudio_, std::move(hooks));
    vis_->LoadVisBackground(Skin("Spectrum.bmp"));
    vis_->LoadVisPlugins(shared_.programFolder);
    // A user plug-in that cannot be loaded is reported on stderr, one line for each problem, and
    // does not stop the window from being built.
    if (!shared_.userDataFolder.empty())
        for (const std::string& problem : vis_->LoadUserVisPlugins(shared_.userDataFolder))
            std::fprintf(stderr, "Quib: left out a plug-in: %s\n", problem.c_str());
    // The items are made from vis_'s entries, so this has to wait until both plug-in folders have
    // been read.
    AddVisMenuItems();
    // The boxes show the face and the visualisation background from the first paint on,
    // not black until their first tick.
    gfx::Canvas(analyser_->Surface()).Draw(0, 0, vis_->VisBackground());
    DrawBitInfo("", "");
    TranslateTexts();
}

std::string MainWindow::Skin(std::string_view file) const {
    return shared_.SkinFolder() + std::string(file);
}

void MainWindow::SetPlayList(MainPlayListLink& playList) {
    playList_ = &playList;
}

void MainWindow::SetThanksForm(ui::Window& thanks) {
    thanks_ = &thanks;
}

void MainWindow::SetSaveConfig(std::function<void()> saveConfig) {
    saveConfig_ = std::move(saveConfig);
}

void MainWindow::BuildMenus() {
    mainPopup_ = std::make_unique<SkinPopupMenu>();
    visPopup_ = std::make_unique<SkinPopupMenu>();
    for (std::size_t i = 0; i < layout::kMainMenu.size(); ++i) {
        auto item = std::make_unique<SkinMenuItem>(std::string(layout::kMainMenu[i]));
        // A separator gets neither a name nor a command.
        if (!item->IsSeparator()) {
            item->SetName(layout::MainMenuItemName(i));
            BindMenuCommand(*item, MainMenuCommand(i));
        }
        // An entry handled by the shell is recognised by its index in kMainMenu. Its name and
        // command replace the ones set above, where MainMenuCommand returned an empty function for
        // it.
        for (const layout::ShellEntry& entry : layout::kShellEntries)
            if (entry.index == i) {
                item->SetName(entry.name);
                BindMenuCommand(*item, [this, name = std::string(entry.name)] {
                    // Looked up at the click and not while building, so the shell may set
                    // OnMenuCommand after the window exists.
                    if (OnMenuCommand)
                        OnMenuCommand(name);
                });
            }
        mainPopup_->Add(std::move(item));
    }
    auto off = std::make_unique<SkinMenuItem>(i18n::TrNoop("Выключить"));
    off->SetName("Analyz1");
    BindMenuCommand(*off, [this] { SwitchVisOff(); });
    // The list keeps plain pointers, while the popup takes ownership below. The entry for
    // switching off is at index 0, and the plug-ins follow in menu order.
    visMenuItems_.push_back(off.get());
    visPopup_->OnOpening = [this](ui::PopupMenu&) { MarkActiveVis(); };
    visPopup_->Add(std::move(off));
    shared_.menuPainter.Attach(mainPopup_.get(), nullptr);
    shared_.menuPainter.Attach(visPopup_.get(), nullptr);
    // Built after the loop above; the main menu's commands find the submenus through member
    // pointers when clicked.
    BuildSubmenus();
    BuildRadio();
}

void MainWindow::AddVisMenuItems() {
    for (const VisMenuEntry& entry : vis_->VisMenuEntries()) {
        auto item = std::make_unique<SkinMenuItem>(entry.Caption);
        item->SetName(entry.ComponentName);
        // The number is kept on the item, so one handler can serve every plug-in by reading it
        // from the sender.
        item->FPluginNumber = entry.PluginNumber;
        item->OnClick = [this](ui::MenuItem& sender) {
            if (auto* visItem = dynamic_cast<SkinMenuItem*>(&sender))
                vis_->VisMenuClick(visItem->FPluginNumber);
        };
        shared_.menuPainter.Attach(nullptr, item.get());
        visMenuItems_.push_back(item.get());
        visPopup_->Add(std::move(item));
    }
}

SkinButton& MainWindow::AddButton(const char* name, const char* file, int frames, int left,
                                  int top) {
    auto* button = new SkinButton(this, Skin(file));
    // buttonFiles_ and buttons_ each gain one entry per call, so the same index gives a button and
    // its picture file.
    buttonFiles_.emplace_back(file);
    button->SetName(name);
    button->SetFrameCount(frames);
    button->SetPosition(left, top);
    // Throws for a name without a command. The reference may be captured below because it points
    // into a static table.
    const FaceButtonCommand& command = FaceButtonCommandOf(name);
    BindControlCommand(*button, [this, &command](ui::Control& sender) {
        RunButtonCommand(command, static_cast<SkinButton&>(sender));
    });
    buttons_.push_back(button);
    return *button;
}

void MainWindow::BuildControls() {
    mainImage_ = new SkinPanel(this);
    mainImage_->SetName("MainImg");
    mainImage_->SetPicture(LoadBitmapFile(Skin("main.bmp")));
    mainImage_->SetBounds(gfx::Rect::FromSize(0, 0, kWidth, kHeight));
    mainImage_->SetContextMenu(mainPopup_.get());
    mainImage_->SetDropTarget(true);
    mainImage_->OnFilesDropped = OnFilesDropped;
    AddDragHandlers();

    infoBar_ = new SkinInfoBar(this);
    const gfx::Bitmap infoPicture = LoadBitmapFile(Skin("Infobar_skin.bmp"));
    infoBar_->SetBackground(infoPicture);
    // The position comes from the layout but the size from the skin's picture, so a skin may bring
    // a bar of another size.
    infoBar_->SetBounds(gfx::Rect::FromSize(layout::kInfoBar.x, layout::kInfoBar.y,
                                            infoPicture.Width(), infoPicture.Height()));

    SkinButton& close =
        AddButton("CloseBtn", "close.bmp", 4, layout::kCloseLeft, layout::kTitleTop);
    // Made at 0 and moved afterwards, because the frame width is known once the picture is loaded.
    // The title buttons are laid out from right to left: with close at 300 and frames 12 wide,
    // this one goes to 288 and minimize to 276.
    SkinButton& stayOnTop = AddButton("StayOnTop", "StayonTop.bmp", 6, 0, layout::kTitleTop);
    stayOnTop.SetPosition(close.Left() - stayOnTop.FrameWidth(), layout::kTitleTop);
    SkinButton& minimize = AddButton("MinBtn", "minimize.bmp", 4, 0, layout::kTitleTop);
    minimize.SetPosition(stayOnTop.Left() - minimize.FrameWidth(), layout::kTitleTop);
    for (const layout::ButtonPlace& place : layout::kFaceButtons)
        AddButton(place.name, place.file, place.frames, place.left, place.top);

    volumeBar_ =
        new SkinVolumeBar(this, Skin("Volumebar_skin.bmp"), Skin("Volumebar_sel.bmp"), volume_);
    // Moving the level can end the muting without a click on the button, whose picture then has to
    // be put right here.
    volume_.OnUnmutedByLevel = [this] {
        if (SkinButton* mute = Button("MuteBtn"))
            mute->ShowToggled(false);
    };
    volumeBar_->SetPosition(layout::kVolumeBar.x, layout::kVolumeBar.y);
    seekBar_ = new SkinSeekBar(this, Skin("SeekBar_skin.bmp"), Skin("SeekBar_sel.bmp"), barAudio_);
    seekBar_->SetPosition(layout::kSeekBar.x, layout::kSeekBar.y);

    analyser_ = new SkinBox(this, Skin("Spectrum.bmp"));
    analyser_->SetName("Analyz");
    analyser_->SetOpaque(true); // each frame covers the box: the face beneath is not repainted
    analyser_->SetPosition(layout::kAnalyz.x, layout::kAnalyz.y);
    analyser_->SetContextMenu(visPopup_.get());

    for (const layout::ButtonPlace& place : layout::kLateButtons)
        AddButton(place.name, place.file, place.frames, place.left, place.top);

    timeBox_ = new SkinBox(this, Skin("Spectrum.bmp"));
    timeBox_->SetName("TimeBox");
    timeBox_->SetBounds(layout::kTimeBox);
    // Bound through BindControlCommand like the buttons, so MainControlClick can run it as well.
    BindControlCommand(*timeBox_, [this](ui::Control&) { ToggleTimeMode(); });
    bitInfo_ = new SkinBox(this, Skin("Spectrum.bmp"));
    bitInfo_->SetName("BitInfo");
    bitInfo_->SetBounds(layout::kBitInfo);
}

void MainWindow::AddDragHandlers() {
    // The face is the handle for moving the window: drag_ keeps the press and needs the release to
    // end the movement. BoundsChanging adjusts the positions proposed on the way.
    mainImage_->OnMouseDown = [this](ui::Control& face, const ui::MouseEvent& e) {
        drag_.Press(face, e);
    };
    mainImage_->OnMouseMove = [this](ui::Control& face, const ui::MouseEvent& e) {
        drag_.Move(face, e);
    };
    mainImage_->OnMouseUp = [this](ui::Control&, const ui::MouseEvent&) { drag_.Release(); };
}

void MainWindow::ApplySkinRegion() {
    const gfx::Bitmap& face = mainImage_->Picture();
    // The colour of the face's top left pixel is the key for the window's shape, so a skin chooses
    // it with that pixel.
    SetShape(gfx::KeyShape::Of(face, gfx::ToColor(face.At(0, 0))));
    Repaint();
}

void MainWindow::BoundsChanging(gfx::Rect& proposed) {
    // The rectangle is changed in place; what is left in it is where the window goes.
    proposed = SnapToWorkArea(proposed, ui::WorkArea());
}

SkinButton* MainWindow::Button(std::string_view name) const {
    for (SkinButton* button : buttons_)
        if (button->Name() == name)
            return button;
    // Callers have to check for null, as the name may belong to no button.
    return nullptr;
}

// What each button of the face does, by its component name. A push button is sent back to
// its first pair before its command runs, so that a command that lets messages run (a volume
// ramp, a menu) finds the button already settled; switches show their state through the
// flip after the command.
std::span<const MainWindow::FaceButtonCommand> MainWindow::FaceButtonCommands() {
    // Static, so the references that AddButton's handlers capture stay valid for the whole run.
    static const FaceButtonCommand commands[] = {
        {"CloseBtn", false, [](MainWindow& f, SkinButton&) { f.Close(); }},
        {"MinBtn", false, [](MainWindow&, SkinButton&) { App().Minimize(); }},
        {"StayOnTop", false,
         [](MainWindow& f, SkinButton& b) {
             // secondPair still holds the state before the click, so its opposite is the state
             // being asked for. Repeat and shuffle below work in the same way.
             f.SetStayOnTop(!b.secondPair);
             if (f.OnStayOnTopSwitched)
                 f.OnStayOnTopSwitched(f.StayOnTop());
         }},
        {"PlayBtn", true, [](MainWindow& f, SkinButton&) { f.PlayPauseCommand(); }},
        {"PrevBtn", true, [](MainWindow& f, SkinButton&) { f.PreviousCommand(); }},
        {"NextBtn", true, [](MainWindow& f, SkinButton&) { f.NextCommand(); }},
        {"StopBtn", true, [](MainWindow& f, SkinButton&) { f.StopCommand(); }},
        {"OpenBtn", true, [](MainWindow& f, SkinButton&) { f.OpenFiles(); }},
        {"EqBtn", true, [](MainWindow& f, SkinButton&) { f.TogglePlayList(); }},
        {"MenuBtn", true, [](MainWindow& f, SkinButton&) { f.mainPopup_->Popup(ui::CursorPos()); }},
        {"RepeatBtn", false,
         [](MainWindow& f, SkinButton& b) { f.model_.RepeatOn = !b.secondPair; }},
        {"ShuffleBtn", false,
         [](MainWindow& f, SkinButton& b) { f.model_.ShuffleOn = !b.secondPair; }},
        {"MuteBtn", false,
         [](MainWindow& f, SkinButton& b) {
             f.ToggleMute();
             b.secondPair = !f.Muted(); // the flip after the command shows the new state
         }},
        // The sleep button shows whether the timer runs, whatever its strip.
        {"SleepBtn", false,
         [](MainWindow& f, SkinButton& b) {
             f.ShowSubmenu(*f.sleepPopup_);
             // Set to the opposite of what should be seen, since the flip follows: with the timer
             // running this stores false and the flip makes it true. The menu may also be closed
             // without a choice, so the timer is asked and not the click.
             b.secondPair = !f.sleep_.Running();
         }},
        // The radio's menu; the button is lit while a station plays.
        {"CapRadioBtn", false,
         [](MainWindow& f, SkinButton& b) {
             f.ShowRadioMenu();
             b.secondPair = !f.PlayingLive();
         }},
    };
    return commands;
}

// Every button the window makes has its command here: a name missing from the table is a
// fault of the program, found when the window is built.
const MainWindow::FaceButtonCommand& MainWindow::FaceButtonCommandOf(std::string_view name) {
    for (const FaceButtonCommand& command : FaceButtonCommands())
        if (command.name == name)
            return command;
    throw std::logic_error("main window: no command for the button " + std::string(name));
}

void MainWindow::RunButtonCommand(const FaceButtonCommand& command, SkinButton& button) {
    // With secondPair set to true, the flip that follows ends at false, which is the first pair,
    // however often the button is pressed.
    if (command.push && button.FrameCount() == 4)
        button.secondPair = true;
    if (command.run)
        command.run(*this, button);
}

std::function<void()> MainWindow::MainMenuCommand(std::size_t entry) {
    // Takes a pointer to the member and not to the menu, because the submenus do not exist yet
    // when the commands are bound. The member is read at the click.
    const auto submenu = [this](std::unique_ptr<SkinPopupMenu> MainWindow::*menu) {
        return [this, menu] { ShowSubmenu(*(this->*menu)); };
    };
    switch (entry) {
    case layout::kCreditsEntry:
        return [this] {
            if (thanks_)
                thanks_->Show();
        };
    case layout::kExitEntry:
        return [this] { Close(); };
    case layout::kHelpEntry:
        return [this] { ShowHelp(); };
    case layout::kOpenFilesEntry:
        return [this] { OpenFiles(); };
    case layout::kOpenFolderEntry:
        return [this] { OpenFolder(); };
    case layout::kFileInfoEntry:
        return [this] { ShowFileInfo(); };
    case layout::kSleepEntry:
        return submenu(&MainWindow::sleepPopup_);
    case layout::kUtilitiesEntry:
        return submenu(&MainWindow::utilitiesPopup_);
    case layout::kHotKeysEntry:
        return [this] { ShowHotKeys(); };
    case layout::kLanguageEntry:
        return submenu(&MainWindow::languagePopup_);
    default:
        return {}; // the shell's entries get theirs from kShellEntries
    }
}

void MainWindow::BindControlCommand(ui::Control& control,
                                    std::function<void(ui::Control&)> command) {
    // The command is kept twice: in OnClick for real clicks and in the map under the control's
    // address, where MainControlClick finds it. Binding again replaces both.
    control.OnClick = command;
    controlCommands_[&control] = std::move(command);
}

void MainWindow::BindMenuCommand(ui::MenuItem& item, std::function<void()> command) {
    item.OnClick = [command](ui::MenuItem&) {
        // An empty command is allowed here and does nothing; calling an empty std::function would
        // throw.
        if (command)
            command();
    };
    menuCommands_[&item] = std::move(command);
}

void MainWindow::MainControlClick(ui::Control& sender) {
    // A control that was never bound is ignored.
    if (const auto found = controlCommands_.find(&sender); found != controlCommands_.end())
        found->second(sender);
}

void MainWindow::MainControlClick(ui::MenuItem& sender) {
    if (const auto found = menuCommands_.find(&sender);
        found != menuCommands_.end() && found->second)
        found->second();
}

void MainWindow::PlayCurrentItem() {
    engine_->PlayFile(model_.PlayingItem().FileName);
}

void MainWindow::NextCommand() {
    // When the model has no track to move to, the current one is left playing.
    if (NextTrack(model_))
        PlayCurrentItem();
}

void MainWindow::PreviousCommand() {
    if (PreviousTrack(model_))
        PlayCurrentItem();
}

void MainWindow::SetRepeat(bool on) {
    SetSwitch("RepeatBtn", on, model_.RepeatOn);
}

void MainWindow::SetShuffle(bool on) {
    SetSwitch("ShuffleBtn", on, model_.ShuffleOn);
}

// The switch is clicked, so its picture and the mode change together as by the mouse.
void MainWindow::SetSwitch(const char* name, bool on, bool current) {
    // A click toggles, so clicking a switch that already has the wanted state would turn it the
    // other way.
    if (on == current)
        return;
    if (SkinButton* button = Button(name))
        button->Click();
}

void MainWindow::SeekTo(std::uint64_t bytes) {
    if (player_.Channel != 0)
        barAudio_.SetChannelPosition(player_.Channel, bytes);
}

void MainWindow::SetMasterVolume(float volume) {
    volumeBar_->ShowVolume(volume);
}

void MainWindow::StopCommand() {
    if (player_.Channel == 0)
        return;
    // The stream is kept open and sent back to byte 0, so it need not be opened again to be
    // played. With no channel there is nothing to rewind, hence the early return above.
    if (BASS_ChannelIsActive(player_.Channel) == QUIB_ACTIVE_PLAYING)
        engine_->PlayPause();
    BASS_ChannelSetPosition(player_.Channel, 0, QUIB_POS_BYTE);
    seekBar_->SetPosition(0);
}

void MainWindow::ToggleTimeMode() {
    showRemaining_ = !showRemaining_;
    // No redraw is needed here: DrawTimeText compares the box's position as well as the text, so
    // the next status tick sees the move and takes the background from the new place.
    timeBox_->SetPosition(showRemaining_ ? layout::kTimeBoxRemainingLeft
                                         : layout::kTimeBoxElapsedLeft,
                          layout::kTimeBox.top);
}

void MainWindow::TogglePlayList() {
    if (!playList_)
        return;
    ui::Window& window = playList_->ListWindow();
    window.SetVisible(!window.Visible());
}

void MainWindow::TrackEnded(QuibHandle channel) {
    // The message was posted, so another track may have started before it arrived. A handle other
    // than the current channel's belongs to that older stream and must not advance the playlist.
    if (channel == 0 || channel != player_.Channel)
        return;
    // The qualified name is needed because this method hides the free function that moves the
    // model on. False means there is no next track, and the sleep timer is told, as it may be
    // waiting for that.
    if (!quib::TrackEnded(model_)) {
        RepaintCurrentList(); // the run is over: the remaining time counts from where play starts
        HandleSleepEvent(sleep_.PlaylistEnded());
        return;
    }
    PlayCurrentItem();
    RepaintCurrentList();
}

void MainWindow::FilesDropped(const std::vector<std::string>& paths) {
    if (paths.empty())
        return;
    // The path keeps its letter case: Linux file names are case-sensitive.
    const std::string path = paths.back();
    // The list is cleared before the path is added, so a path that yields no row leaves it empty
    // and nothing new is started.
    model_.ClearLines();
    AddPath(path);
    if (model_.Count() > 0) {
        // Plays the last row, not the first: a playlist file that adds 5 rows starts at row 4.
        SelectTrack(model_, model_.Count() - 1);
        PlayCurrentItem();
    }
    RepaintCurrentList();
}

void MainWindow::OpenForwardedFile(const std::string& text) {
    if (text.empty())
        return;
    // Drops the leading space that MessageFor puts before a single file, so " /music/a.mp3"
    // becomes "/music/a.mp3".
    const std::string path = text.substr(1);
    // Checked before anything is touched, so a missing file leaves both playback and the playlist
    // as they were.
    if (!FileExists(path))
        return;
    if (BASS_ChannelIsActive(player_.Channel) == QUIB_ACTIVE_PLAYING)
        engine_->PlayPause();
    ReplaceCurrentPlayList(path);
    engine_->PlayFile(model_.CurrentItem(0).FileName);
    if (playList_)
        playList_->SelectRow(0);
}

void MainWindow::OpenFiles(const std::vector<std::string>& files) {
    // Files that do not exist are passed over. Given a missing file, a.mp3 and b.mp3, a.mp3
    // replaces the playlist and plays, and b.mp3 is added after it.
    auto first = std::find_if(files.begin(), files.end(), FileExists);
    if (first == files.end())
        return;
    // The space is put in front because OpenForwardedFile removes the first character.
    OpenForwardedFile(" " + *first);
    EnqueueFiles({std::next(first), files.end()});
}

void MainWindow::EnqueueFiles(const std::vector<std::string>& files) {
    const int before = model_.Count();
    for (const std::string& file : files)
        if (FileExists(file))
            AddPath(file);
    // The count tells whether a file really brought a row, so a fruitless call causes no repaint.
    if (model_.Count() != before)
        RepaintCurrentList();
}

void MainWindow::AppendAndPlay(const std::string& file) {
    const int before = model_.Count();
    if (FileExists(file))
        AddTrack(model_, file, before);
    // The count before adding is also the index of the new row: with 3 rows present the file
    // becomes row 3. An unchanged count means it was not added, and the current track plays on.
    if (model_.Count() == before)
        return;
    model_.CurrentTrack = before;
    PlayCurrentItem();
    RepaintCurrentList();
    if (playList_)
        playList_->SelectRow(before);
}

// The current playlist becomes the one item path (or nothing, if it cannot be measured).
void MainWindow::ReplaceCurrentPlayList(const std::string& path) {
    const int playlist = model_.CurrentPlayList();
    // The records are emptied before ClearLines, because Count() bounds this loop. A slot may be
    // null and is then skipped.
    for (int i = 0; i < model_.Count(); ++i)
        if (MusicInfo* record = model_.PlayListData.Slot(playlist, i)) {
            record->FileName.clear();
            record->Time.clear();
        }
    model_.ClearLines();
    SelectTrack(model_, 0);
    AddPath(path);
}

// A playlist file brings its entries; any other file is measured as one track.
void MainWindow::AddPath(const std::string& path) {
    // Reading a playlist can take long, so messages are processed meanwhile. Other handlers of
    // this window can therefore run before this call returns.
    if (IsPlayListFile(path))
        AppendPlayListFile(model_, path, [this] { ProcessMessages(); });
    else
        AddTrack(model_, path, model_.Count());
}

void MainWindow::FormShow() {
    const std::string first = shared_.arguments.empty() ? std::string() : shared_.arguments[0];
    if (first.empty())
        return;
    // The argument goes after the rows kept from the last run, and is the row that plays.
    std::string play = first;
    // An argument that is no existing file adds no row, but is still handed to the engine as it
    // stands.
    if (FileExists(first)) {
        const int row = model_.Count();
        AddPath(first);
        if (model_.Count() > row) {
            SelectTrack(model_, row);
            // For a playlist file this is its first entry and no longer the playlist's own path.
            // With 10 rows kept from before, that entry is row 10.
            play = model_.CurrentItem(row).FileName;
        }
        RepaintCurrentList();
    }
    infoBar_->SetPosition(0);
    const bool played = engine_->PlayFile(play);
    // The remaining arguments are queued whether or not the first one played, and the error is
    // shown after that.
    EnqueueFiles({shared_.arguments.begin() + 1, shared_.arguments.end()});
    if (!played)
        ShowError(this, i18n::Tr(kPlayErrorCaption), i18n::Tr(kPlayErrorText));
}

void MainWindow::WindowShown() {
    ui::Window::WindowShown();
    if (shown_)
        return;
    // Set before FormShow, which may process messages while reading a playlist; a further showing
    // then cannot take the arguments a second time.
    shown_ = true;
    FormShow();
}

void MainWindow::MessageReceived(const ui::Message& message) {
    if (message.id == WM_TRACKEND)
        TrackEnded(static_cast<QuibHandle>(message.wParam));
    else
        ui::Window::MessageReceived(message);
}

void MainWindow::RunVisTick() {
    // Covers the tick that puts up the background. The advanceInfoBar hook set in BuildFace calls
    // ShowVisFrame for itself.
    if (vis_->RunVisTick(analyser_->Surface()) == VisTick::ShowedBackground)
        ShowVisFrame();
}

void MainWindow::ShowVisFrame() {
    // Compares the surface with what was last shown, so the repaint covers the part that differs,
    // and an unchanged frame costs none.
    const gfx::Rect changed = shownVis_.ChangedArea(analyser_->Surface());
    if (!changed.Empty())
        analyser_->Invalidate(changed);
}

// Switched off, the box shows its background once and the timer rests until a plug-in is
// chosen again.
void MainWindow::FollowActiveVis() {
    // vis_ can report a change through its hook while BuildFace runs, before the timer exists.
    if (!visTimer_)
        return;
    const bool off = vis_->ActiveVis() == VisHost::kOff;
    // The tick must come before the timer is disabled. Testing Enabled() keeps the background from
    // being drawn again when the visualisation is already off.
    if (off && visTimer_->Enabled())
        RunVisTick();
    visTimer_->SetEnabled(!off);
}

void MainWindow::RunStatusTick() {
    const QuibHandle channel = player_.Channel;
    if (BASS_ChannelIsActive(channel) != QUIB_ACTIVE_PLAYING) {
        // Nothing but the time is reset; the seek bar and the bit rate keep their last state.
        DrawTimeText("00:00");
        return;
    }
    ShowStationStatus();
    // A station has no length: its time counts up and the seek bar stays put.
    const bool live = PlayingLive();
    const bool remaining = showRemaining_ && !live;
    if (!live)
        seekBar_->SetPosition(
            static_cast<int>(static_cast<std::uint32_t>(BASS_ChannelGetPosition(channel, 0))));
    // The length is asked for when the remaining time is shown; counting up does not need it.
    const QuibBytes length = remaining ? BASS_ChannelGetLength(channel, QUIB_POS_BYTE) : 0;
    const std::int32_t bytes =
        TimeDisplayBytes(remaining, BASS_ChannelGetPosition(channel, QUIB_POS_BYTE), length);
    const int seconds = WholeSeconds(static_cast<float>(BASS_ChannelBytes2Seconds(channel, bytes)));
    DrawTimeText(TimeDisplayText(remaining, seconds));
    const MusicInfo& record = model_.PlayingItem();
    DrawBitInfo(std::to_string(record.BitRate),
                FormatKHz(static_cast<int>(record.ChannelInfo.freq)));
}

void MainWindow::DrawTimeText(std::string_view text) {
    const gfx::Point at{timeBox_->Left(), timeBox_->Top()};
    // This runs ten times a second while the text changes about once, so an equal text at the same
    // place is not drawn again. The place counts because the background depends on it.
    if (shownTime_.Same(text, at))
        return;
    shownTime_.Set(text, at);
    gfx::Canvas canvas(timeBox_->Surface());
    const gfx::Rect box =
        gfx::Rect::FromSize(0, 0, layout::kTimeBox.Width(), layout::kTimeBox.Height());
    // The glyphs are copied without their transparent pixels, so the old digits have to be covered
    // first. The piece of the face that lies under the box is used, found by shifting the box to
    // its place in the window.
    canvas.CopyRect(box, mainImage_->Picture(), box.Translated(timeBox_->Left(), timeBox_->Top()));
    DrawGlyphText(timeBox_->Surface(), 0, timeGlyphs_, kTimeGlyphs, text);
    timeBox_->Invalidate();
}

void MainWindow::DrawBitInfo(std::string_view rateText, std::string_view khzText) {
    const gfx::Point at{bitInfo_->Left(), bitInfo_->Top()};
    // Both texts share one box whose background is restored as a whole, so a change in either one
    // redraws both.
    if (shownRate_.Same(rateText, at) && shownKHz_.Same(khzText, at))
        return;
    shownRate_.Set(rateText, at);
    shownKHz_.Set(khzText, at);
    gfx::Canvas canvas(bitInfo_->Surface());
    // The whole box gets its face back, so no part of it stays black under old digits.
    const gfx::Rect restored =
        gfx::Rect::FromSize(0, 0, layout::kBitInfo.Width(), layout::kBitInfo.Height());
    canvas.CopyRect(restored, mainImage_->Picture(),
                    restored.Translated(bitInfo_->Left(), bitInfo_->Top()));
    DrawGlyphText(bitInfo_->Surface(), 0, bitGlyphs_, kBitGlyphs, rateText);
    DrawGlyphText(bitInfo_->Surface(), layout::kKHzLeft, bitGlyphs_, kBitGlyphs, khzText);
    bitInfo_->Invalidate();
}

void MainWindow::SetSeekBarMax(std::uint32_t max) {
    seekBar_->SetMax(static_cast<int>(max));
}

std::string MainWindow::CurrentNowPlayingText() {
    return NowPlayingText(model_.PlayingItem());
}

void MainWindow::SetInfoBar(int position, const std::string& text, int position2) {
    infoBar_->SetPosition(position);
    infoBar_->SetText(text);
    infoBar_->SetPosition2(position2);
}

void MainWindow::RepaintCurrentList() {
    // The link is absent until SetPlayList has been called.
    if (playList_)
        playList_->RepaintCurrentList();
}

void MainWindow::ProcessMessages() {
    App().ProcessMessages();
}

void MainWindow::PostTrackEnd(QuibHandle channel) {
    // Posting puts the change of track off until the window's messages are handled, in
    // MessageReceived. The handle goes along so that TrackEnded can recognise a stream that has
    // since been replaced.
    PostMessage(WM_TRACKEND, static_cast<std::intptr_t>(channel));
}

void MainWindow::WaitRampStep() {
    // Blocks the calling thread for 2 ms and handles no messages meanwhile; ProcessMessages is the
    // separate call for that.
    std::this_thread::sleep_for(kRampStep);
}

} // namespace quib
