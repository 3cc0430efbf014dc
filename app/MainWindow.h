#pragma once

// Build: app/MainWindow.cmake defines the library `quibmainwindow`; app/CMakeLists.txt includes
// it, and the `player` target links it.

#include "app/MutedVolume.h"
#include "app/PlayerKeys.h"
#include "app/RadioStations.h"
#include "app/SharedState.h"
#include "app/ShownText.h"
#include "app/SleepTimer.h"
#include "platform/gfx/Bitmap.h"
#include "platform/i18n/Tr.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowDrag.h"
#include "playback/PlayerEngine.h"
#include "playback/PlayerHost.h"
#include "playlist/MainPlayListLink.h"
#include "skin/controls/BarAudio.h"
#include "skin/files/SkinPalette.h"
#include "vis/LibraryVisAudio.h"
#include "vis/ShownFrame.h"
#include "vis/VisHost.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ui {
class MenuItem;
}

namespace quib {

class SkinBox;
class SkinButton;
class SkinInfoBar;
class SkinMenuItem;
class SkinPanel;
class SkinPopupMenu;
class SkinSeekBar;
class SkinVolumeBar;

} // namespace quib

namespace session {
class Logind;
}

namespace quib {

class TextWindow;
class FileInfoWindow;
class RadioMenu;
class StationStatus;
class IntakeProgress;
class SleepNotice;

// The main window: the skinned face with its buttons, bars, info bar, visualisation box and
// the time and bit-rate displays, and the player and the visualisation host it owns. It is the
// application's main window: closing it ends the program. UI thread only, except PostTrackEnd.
class MainWindow : public ui::Window, public PlayerHost {
public:
    static constexpr int kWidth = 291;
    static constexpr int kHeight = 135;

    // Builds the window from shared.programFolder's skin folder, initialises the audio
    // library and loads the visualisation plug-ins. Throws NoSoundOutputError when the
    // library finds no sound output, the loaders' SkinFileError for a missing "main.bmp",
    // "Infobar_skin.bmp", "Time_skin.bmp", "Spectrum.bmp" or "Analog.bmp", and VisPluginError
    // for a plug-in that does not load: the program then says so and ends.
    explicit MainWindow(SharedState& shared);
    // Runs the save-config callback, stops and frees the current stream, then releases the
    // audio library (a stream still fading out with it).
    ~MainWindow() override;

    // Set right after the playlist window is made; borrowed for the rest of the run. Until it
    // is set, list repaints and selections go nowhere.
    void SetPlayList(MainPlayListLink& playList);
    // The credits window that the menu's "О программе" shows; borrowed.
    void SetThanksForm(ui::Window& thanks);
    // Runs first in the destructor, while the windows and the audio library are still there;
    // the shell writes the configuration from it.
    void SetSaveConfig(std::function<void()> saveConfig);

    // No track, or the track played to its end: play starts a row again.
    bool StreamFinished() const;
    // The forwarded command line of a second instance: its first character (the sender's
    // space) is dropped and the rest, whole, names the one file to play.
    void OpenForwardedFile(const std::string& text);
    // Files handed over whole (several on a command line, the desktop's media controls): the
    // first existing one replaces the current playlist and plays, as a forwarded file does,
    // and the others are appended after it in order. Missing files are left out.
    void OpenFiles(const std::vector<std::string>& files);
    // Appends the existing files to the current playlist; what plays goes on playing.
    void EnqueueFiles(const std::vector<std::string>& files);
    // Appends the file to the current playlist and plays it (the desktop's "open this").
    void AppendAndPlay(const std::string& file);

    // The commands of the face's buttons, for callers that are not the buttons.
    // PlayBtn, Space: pauses or resumes, or plays the selected (else the current, else the
    // first) row when no stream is open or it has played to its end.
    void PlayPauseCommand();
    void StopCommand();                 // StopBtn
    void NextCommand();                 // NextBtn
    void PreviousCommand();             // PrevBtn
    void SetRepeat(bool on);            // RepeatBtn: clicked when its state differs
    void SetShuffle(bool on);           // ShuffleBtn
    void SeekTo(std::uint64_t bytes);   // as the seek bar's release
    void SetMasterVolume(float volume); // as the volume bar, 0.0 .. 1.0
    // Runs once, on the first show: plays the first command-line argument, or reports it
    // cannot. WindowShown calls it; the shell only shows the window.
    void FormShow();

    // Runs the command a control of the face or an entry of the main menu carries, as a
    // click on it does (without its picture's flip).
    void MainControlClick(ui::Control& sender);
    void MainControlClick(ui::MenuItem& sender);
    // WM_TRACKEND: the stream `channel` has played to its end. Only the end of the current
    // stream advances; a stream that fades out, or was replaced since, ends unheeded.
    void TrackEnded(QuibHandle channel);
    // Files dropped on the face: the last one replaces the current playlist and plays.
    void FilesDropped(const std::vector<std::string>& paths);
    // The 20 ms visualisation tick and the 100 ms status tick, which their timers run.
    void RunVisTick();
    void RunStatusTick();
    // Runs while a plug-in is chosen; with the visualisation off every tick would only show
    // the background again.
    const ui::Timer& VisTimer() const { return *visTimer_; }

    // The commands of the menu and the keys, for every caller (the keys of both windows, the
    // desktop's media controls).
    // Resumes, or starts a row when no stream is open (see PlaySelectedOrCurrent).
    void Play();
    // Pauses a playing stream; does nothing otherwise.
    void Pause();
    // Moves the playing or paused stream by seconds, held to its start and end.
    void SeekBy(int seconds);
    // Changes the master volume by percent, held to 0 .. 100; unmutes.
    void ChangeVolume(int percent);
    void SetMuted(bool muted);
    void ToggleMute();
    bool Muted() const { return volume_.Muted(); }
    // The open dialog for several files; appends them and plays the first if nothing plays.
    void OpenFiles();
    // The folder dialog; appends every audio file below the folder the same way.
    void OpenFolder();
    // Appends files through the playlist's intake in their order, letting messages run and
    // showing progress; plays the first added one if nothing plays. Returns the count added.
    int AddFiles(const std::vector<std::string>& files);
    void ShowFileInfo();
    void ShowHelp();
    void ShowHotKeys();
    // Closes the main window as its close button does.
    void Quit();
    // Runs the command of a player key; false for a key the player leaves alone. The
    // playlist window hands on the keys it does not use itself.
    bool PlayerKey(const ui::KeyEvent& key);
    void RunCommand(PlayerCommand command);
    // The visualisation menu's "Выключить".
    void SwitchVisOff();
    // The language menu's choice; every shown text follows at once.
    void ChooseLanguage(i18n::Language language);

    // The folder the open dialogs start in (the configuration keeps it).
    const std::string& LastFolder() const { return lastFolder_; }
    void SetLastFolder(std::string folder) { lastFolder_ = std::move(folder); }
    SleepTimer& Sleep() { return sleep_; }
    // One tick of the sleep timer's clock (every second while it runs).
    void SleepTick();
    // The sleep timer's power requests go to the login manager on the system bus, or on the
    // bus at address (a test's own).
    void SetLogindBus(std::string address);
    std::function<void(PowerRequest)> RequestPower;

    TextWindow* HelpWindow() const { return help_.get(); }
    TextWindow* HotKeysWindow() const { return hotKeys_.get(); }
    FileInfoWindow* FileInfo() const { return fileInfo_.get(); }
    SleepNotice* SleepNoticeWindow() const { return sleepNotice_.get(); }
    IntakeProgress* IntakeProgressWindow() const { return progress_.get(); }
    // The submenus the main menu's entries open.
    SkinPopupMenu& UtilitiesPopup() { return *utilitiesPopup_; }
    SkinPopupMenu& LanguagePopup() { return *languagePopup_; }
    SkinPopupMenu& SleepPopup() { return *sleepPopup_; }

    void DrawTimeText(std::string_view text);
    void DrawBitInfo(std::string_view rateText, std::string_view khzText);
    bool ShowRemaining() const { return showRemaining_; }

    PlayerEngine& Engine() { return *engine_; }
    VisHost& Vis() { return *vis_; }
    SkinInfoBar& InfoBar() { return *infoBar_; }
    SkinSeekBar& SeekBar() { return *seekBar_; }
    SkinVolumeBar& VolumeBar() { return *volumeBar_; }
    SkinPanel& MainImg() { return *mainImage_; }
    SkinBox& TimeBox() { return *timeBox_; }
    SkinBox& BitInfo() { return *bitInfo_; }
    SkinBox& Analyz() { return *analyser_; }
    SkinPopupMenu& MainPopup() { return *mainPopup_; }
    SkinPopupMenu& VisPopup() { return *visPopup_; }
    // The button of that component name, or nullptr.
    SkinButton* Button(std::string_view name) const;

    // Draws the face anew from the shared skin folder (after a change of skin, which the
    // caller has checked for the pictures the window needs): pictures, button strips, bars,
    // glyphs, the menu picture, the visualisation background and the shape. The playing
    // stream, the switches, the time mode and the seek and volume positions stay.
    void ReloadSkin();

    // Runs for the menu entries whose windows the shell provides (mainlayout::kShellEntries),
    // with the entry's component name.
    std::function<void(const std::string& entryName)> OnMenuCommand;
    // Runs after the face's stay-on-top button has switched the window, with the new state.
    std::function<void(bool onTop)> OnStayOnTopSwitched;
    // Shows remaining (true) or elapsed time, moving the time box as a click on it does.
    void SetShowRemaining(bool remaining) {
        if (remaining != showRemaining_)
            ToggleTimeMode();
    }

    // The radio button's menu (stations, adding one, opening an address, the recent ones).
    void ShowRadioMenu();
    // Appends the station to the current playlist as a row and plays it; its address goes
    // first in the recent ones.
    void PlayStation(const RadioStation& station);
    RadioMenu& Radio() { return *radio_; }
    RadioStations& Stations() { return *radioStations_; }
    // The latest title of the station that plays, "" for none.
    const std::string& StationTitle() const;
    // The current stream is a station's: no length, no seeking, time counting up.
    bool PlayingLive() const;

    // The modal dialogs, replaceable so that a test can answer them.
    // The radio menu's: a new station (name and address), an address to play once.
    std::function<std::optional<RadioStation>()> AskStation;
    std::function<std::optional<std::string>()> AskAddress;
    std::function<std::vector<std::string>(const ui::OpenFileOptions&)> BrowseForFiles =
        ui::ShowOpenFilesDialog;
    std::function<std::optional<std::string>(const ui::FolderOptions&)> BrowseForFolder =
        ui::ShowFolderDialog;
    std::function<void(ui::Window* owner, const std::string& caption, const std::string& text)>
        ShowError = [](ui::Window* owner, const std::string& caption, const std::string& text) {
            ui::ShowMessageBox(owner, caption, text, ui::MessageIcon::Information);
        };

    // PlayerHost
    void SetSeekBarMax(std::uint32_t max) override;
    std::string CurrentNowPlayingText() override;
    void SetInfoBar(int position, const std::string& text, int position2) override;
    void RepaintCurrentList() override;
    void ProcessMessages() override;
    // Any thread: posts WM_TRACKEND, with the ended channel as its wParam, to this window.
    void PostTrackEnd(QuibHandle channel) override;
    void WaitRampStep() override;
    float MasterVolume() override { return volume_.MasterVolume(); }

    bool KeyDown(const ui::KeyEvent& e) override;
    void MessageReceived(const ui::Message& message) override;
    void WindowShown() override;

protected:
    // Snaps the window to the edges of the screen's work area.
    void BoundsChanging(gfx::Rect& proposed) override;

private:
    struct FaceButtonCommand {
        std::string_view name;
        bool push;
        void (*run)(MainWindow&, SkinButton&); // nullptr: the switch has no command yet
    };
    static std::span<const FaceButtonCommand> FaceButtonCommands();
    static const FaceButtonCommand& FaceButtonCommandOf(std::string_view name);
    void RunButtonCommand(const FaceButtonCommand& command, SkinButton& button);
    std::function<void()> MainMenuCommand(std::size_t entry);
    void BindControlCommand(ui::Control& control, std::function<void(ui::Control&)> command);
    void BindMenuCommand(ui::MenuItem& item, std::function<void()> command);

    void BuildFace();
    void BuildMenus();
    void BuildControls();
    SkinButton& AddButton(const char* name, const char* file, int frames, int left, int top);
    void ApplySkinRegion();
    // The box's frame goes to the screen with the next repaint, as far as it differs from
    // the one shown.
    void ShowVisFrame();
    void FollowActiveVis();
    void AddDragHandlers();
    void AddVisMenuItems();
    void PlayCurrentItem();
    void ReplaceCurrentPlayList(const std::string& path);
    void SetSwitch(const char* name, bool on, bool current);
    void PlaySelectedOrCurrent();
    void BuildSubmenus();
    void BuildRadio();
    void ShowStationStatus();
    void TranslateTexts();
    void ShowSubmenu(SkinPopupMenu& menu);
    SkinPalette CommandWindowPalette() const;
    void RestyleCommandWindows();
    void BuildLanguagePopup();
    void BuildSleepPopup();
    void UpdateSubmenuCaptions();
    void MarkActiveVis();
    void SleepChosen(int choice);
    void SleepActionChosen(SleepAction action);
    void SleepFinished();
    void HandleSleepEvent(SleepTimer::Event event);
    void ShowSleepState();
    void RemoveMissingFiles();
    void RemoveRepeatedFiles();
    void RereadTags();
    void AddPath(const std::string& path);
    void ToggleTimeMode();
    void TogglePlayList();
    std::string Skin(std::string_view file) const;

    SharedState& shared_;
    PlayListModel& model_;
    PlayerChannel& player_;
    MainPlayListLink* playList_ = nullptr;
    ui::Window* thanks_ = nullptr;
    std::function<void()> saveConfig_;
    bool shown_ = false;

    gfx::Bitmap analog_;
    gfx::Bitmap menuPicture_;
    std::unique_ptr<SkinPopupMenu> mainPopup_;
    std::unique_ptr<SkinPopupMenu> visPopup_;
    std::vector<SkinMenuItem*> visMenuItems_; // owned by visPopup_

    // Controls belong to the window (their Qt parent); these only borrow.
    SkinPanel* mainImage_ = nullptr;
    SkinInfoBar* infoBar_ = nullptr;
    std::vector<SkinButton*> buttons_;
    std::vector<std::string> buttonFiles_; // each button's strip, parallel to buttons_
    SkinVolumeBar* volumeBar_ = nullptr;
    SkinSeekBar* seekBar_ = nullptr;
    SkinBox* analyser_ = nullptr;
    SkinBox* timeBox_ = nullptr;
    SkinBox* bitInfo_ = nullptr;

    gfx::Bitmap bitGlyphs_;
    gfx::Bitmap timeGlyphs_;
    bool showRemaining_ = false;
    ShownText shownTime_;
    ShownText shownRate_;
    ShownText shownKHz_;

    ui::WindowDrag drag_{*this};

    LibraryBarAudio barAudio_;
    MutedVolume volume_{barAudio_};
    std::string lastFolder_;
    bool intakeRunning_ = false;
    SleepTimer sleep_;
    std::unordered_map<const ui::Control*, std::function<void(ui::Control&)>> controlCommands_;
    std::unordered_map<const ui::MenuItem*, std::function<void()>> menuCommands_;
    std::unique_ptr<ui::Timer> sleepClock_;
    std::unique_ptr<SkinPopupMenu> utilitiesPopup_;
    std::unique_ptr<SkinPopupMenu> languagePopup_;
    std::unique_ptr<SkinPopupMenu> sleepPopup_;
    std::unique_ptr<TextWindow> help_;
    std::unique_ptr<TextWindow> hotKeys_;
    std::unique_ptr<FileInfoWindow> fileInfo_;
    std::unique_ptr<IntakeProgress> progress_;
    std::unique_ptr<SleepNotice> sleepNotice_;
    std::unique_ptr<RadioStations> radioStations_;
    std::unique_ptr<RadioMenu> radio_;
    std::unique_ptr<StationStatus> stationStatus_;
    std::unique_ptr<session::Logind> logind_;
    std::string logindBus_;
    i18n::LanguageSubscription language_{[this] { TranslateTexts(); }};
    LibraryVisAudio visAudio_;
    std::unique_ptr<VisHost> vis_;
    ShownFrame shownVis_;
    std::unique_ptr<PlayerEngine> engine_;
    std::unique_ptr<ui::Timer> visTimer_;
    std::unique_ptr<ui::Timer> statusTimer_;
};

} // namespace quib
