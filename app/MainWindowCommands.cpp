// The main window's commands beyond the face's own buttons: the keys, the open dialogs and
// the intake, mute, seeking and volume, the help and file windows, the sleep timer, the
// playlist tools and the language.

#include "app/FileInfoWindow.h"
#include "app/HelpText.h"
#include "app/IntakeProgress.h"
#include "app/MainWindow.h"
#include "app/MainWindowLayout.h"
#include "app/SleepNotice.h"
#include "app/TextWindow.h"
#include "platform/session/Logind.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "playlist/AddTrack.h"
#include "playlist/AdvanceRules.h"
#include "playlist/FileDetails.h"
#include "playlist/FolderScan.h"
#include "playlist/PlayListTools.h"
#include "playlist/TrackIntake.h"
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
#include <filesystem>
#include <future>

namespace quib {

namespace {

using i18n::Tr;
using i18n::TrNoop;

// A long intake shows its progress; a few files go in without a window flashing up.
constexpr int kProgressFromFiles = 50;
constexpr int kSleepClockMs = 1000;

// Null when no application object exists, so callers test the result before using it.
ui::Application* App() {
    return ui::Application::Current();
}

// Handles the waiting messages from inside a running command. Clicks and keys are served in here
// too, so another command may start before the caller goes on; intakeRunning_ keeps a second
// intake from starting that way.
void Pump() {
    if (ui::Application* app = App())
        app->ProcessMessages();
}

bool Terminating() {
    return App() && App()->Terminated();
}

// Gives the path without its last part, so "/music/a/b.ogg" becomes "/music/a"; a bare file name
// gives an empty string.
std::string FolderOf(const std::string& file) {
    return std::filesystem::path(file).parent_path().string();
}

// The sleep menu's entries: 0 off, 1 .. 6 the minute choices, 7 the playlist's end; then
// the actions, from kSleepActionEntry on.
constexpr int kSleepAtEndEntry = 1 + static_cast<int>(SleepTimer::kMinuteChoices.size());
// The entry between the end-of-playlist choice and the first action is the separator. With six
// minute choices the end entry is 7, the separator 8 and the actions 9 to 12.
constexpr int kSleepActionEntry = kSleepAtEndEntry + 2;
// Indexed by the same number that goes into SleepActionOf, so the order here must follow that
// function's order, or the menu would name one action and run another.
constexpr const char* kSleepActionCaptions[] = {
    TrNoop("Остановить воспроизведение"),
    TrNoop("Закрыть плеер"),
    TrNoop("Спящий режим"),
    TrNoop("Выключить компьютер"),
};
constexpr const char* kChosenMark = "• ";

std::string Marked(bool chosen, std::string caption) {
    return chosen ? kChosenMark + caption : caption;
}

} // namespace

// The base window has the first say; only a key it leaves unhandled is tried as a player command.
bool MainWindow::KeyDown(const ui::KeyEvent& e) {
    if (ui::Window::KeyDown(e))
        return true;
    return PlayerKey(e);
}

// Returns true for a key that maps to a command even when the command then finds nothing to do,
// such as a seek without a stream.
bool MainWindow::PlayerKey(const ui::KeyEvent& key) {
    const std::optional<PlayerCommand> command = PlayerCommandFor(key);
    if (!command)
        return false;
    RunCommand(*command);
    return true;
}

void MainWindow::RunCommand(PlayerCommand command) {
    switch (command) {
    case PlayerCommand::PlayPause:
        PlayPauseCommand();
        break;
    case PlayerCommand::Play:
        Play();
        break;
    case PlayerCommand::Pause:
        Pause();
        break;
    case PlayerCommand::Stop:
        StopCommand();
        break;
    case PlayerCommand::Previous:
        PreviousCommand();
        RepaintCurrentList();
        break;
    case PlayerCommand::Next:
        NextCommand();
        RepaintCurrentList();
        break;
    case PlayerCommand::SeekBack:
        SeekBy(-kSeekStepSeconds);
        break;
    case PlayerCommand::SeekForward:
        SeekBy(kSeekStepSeconds);
        break;
    case PlayerCommand::VolumeUp:
        ChangeVolume(kVolumeStepPercent);
        break;
    case PlayerCommand::VolumeDown:
        ChangeVolume(-kVolumeStepPercent);
        break;
    case PlayerCommand::Mute:
        ToggleMute();
        break;
    case PlayerCommand::OpenFiles:
        OpenFiles();
        break;
    case PlayerCommand::OpenFolder:
        OpenFolder();
        break;
    case PlayerCommand::FileInfo:
        ShowFileInfo();
        break;
    case PlayerCommand::Help:
        ShowHelp();
        break;
    case PlayerCommand::Quit:
        Quit();
        break;
    }
}

// A stream that played to its end counts as none: play starts a row again.
bool MainWindow::StreamFinished() const {
    // No channel counts as finished. A channel paused halfway has a position below its length and
    // so is not finished, which lets play resume it. When the length can't be told the answer is
    // also no, so play toggles the stream instead of starting the row over.
    const QuibHandle channel = player_.Channel;
    if (channel == 0)
        return true;
    if (BASS_ChannelIsActive(channel) == QUIB_ACTIVE_PLAYING)
        return false;
    const QuibBytes length = BASS_ChannelGetLength(channel, QUIB_POS_BYTE);
    return length != QUIB_BYTES_ERROR && BASS_ChannelGetPosition(channel, QUIB_POS_BYTE) >= length;
}

// Picks the row in three steps: the selected row, then the current track, then row 0. With 10
// rows, nothing selected and the music coming from another tab, row 0 plays. An empty playlist
// leaves everything as it was.
void MainWindow::PlaySelectedOrCurrent() {
    const int count = model_.Count();
    if (count == 0)
        return;
    int row = playList_ ? playList_->SelectedRow() : -1;
    // CurrentTrack names a row of the playlist it was played from, which may be another tab.
    if ((row < 0 || row >= count) && model_.PlayingPlayList == model_.CurrentPlayList())
        row = model_.CurrentTrack;
    // Also catches a CurrentTrack that is unset or lies beyond the rows now in the list.
    if (row < 0 || row >= count)
        row = 0;
    SelectTrack(model_, row);
    infoBar_->SetPosition(0);
    PlayCurrentItem();
    RepaintCurrentList();
}

void MainWindow::PlayPauseCommand() {
    if (StreamFinished())
        PlaySelectedOrCurrent();
    else
        engine_->PlayPause();
}

// Unlike PlayPauseCommand, this leaves a playing stream alone: the engine only has a toggle, so
// calling it then would pause the music.
void MainWindow::Play() {
    if (StreamFinished())
        PlaySelectedOrCurrent();
    else if (BASS_ChannelIsActive(player_.Channel) != QUIB_ACTIVE_PLAYING)
        engine_->PlayPause();
}

// Toggles only while the stream plays, so a second Pause does not start it again.
void MainWindow::Pause() {
    if (BASS_ChannelIsActive(player_.Channel) == QUIB_ACTIVE_PLAYING)
        engine_->PlayPause();
}

// Moves the position by a signed number of seconds, worked out in bytes. Without a channel, or
// when its format, length or position can't be read, nothing moves.
void MainWindow::SeekBy(int seconds) {
    const QuibHandle channel = player_.Channel;
    if (channel == 0)
        return;
    QuibChannelInfo info{};
    if (!BASS_ChannelGetInfo(channel, &info) || info.freq == 0 || info.chans == 0)
        return;
    const QuibBytes length = BASS_ChannelGetLength(channel, QUIB_POS_BYTE);
    const QuibBytes position = BASS_ChannelGetPosition(channel, QUIB_POS_BYTE);
    if (length == QUIB_BYTES_ERROR || position == QUIB_BYTES_ERROR)
        return;
    const std::int64_t frameBytes = 2 * static_cast<std::int64_t>(info.chans);
    // At 44100 Hz and two channels a frame counts 4 bytes, so 5 seconds are 5 * 44100 * 4 = 882000
    // bytes. Widening to a signed 64-bit type first keeps a backward step negative and a long one
    // from overflowing.
    const std::int64_t step = static_cast<std::int64_t>(seconds) * info.freq * frameBytes;
    std::int64_t target = static_cast<std::int64_t>(position) + step;
    // Short of the very end, so that a seek forward never skips the end of the track.
    const std::int64_t last =
        std::max<std::int64_t>(0, static_cast<std::int64_t>(length) - frameBytes);
    target = std::clamp<std::int64_t>(target, 0, last);
    // Cuts the target down to the start of a frame, so that the channels are not split: with
    // 4-byte frames 1000003 becomes 1000000. It comes after the clamp, when the target can't be
    // negative, so the result stays within 0 and last.
    target -= target % frameBytes;
    BASS_ChannelSetPosition(channel, static_cast<QuibBytes>(target), QUIB_POS_BYTE);
    seekBar_->SetPosition(static_cast<int>(static_cast<std::uint32_t>(target)));
}

// Works in whole percent: a master volume of 0.456 becomes 46, and a step of 5 then gives 51.
// Adding 0.5 rounds to the nearest percent where the cast alone would cut down. A negative volume
// counts as 0, and the result stays within 0 to 100. The new value goes to the volume bar, not
// straight to volume_.
void MainWindow::ChangeVolume(int percent) {
    const int now = static_cast<int>(std::max(0.0f, volume_.MasterVolume()) * 100 + 0.5f);
    const int next = std::clamp(now + percent, 0, 100);
    volumeBar_->ShowVolume(static_cast<float>(next) / 100.0f);
}

// Sets the sound and the button together, so callers should come through here to keep the two in
// step. A missing MuteBtn does not stop the muting.
void MainWindow::SetMuted(bool muted) {
    volume_.SetMuted(muted);
    if (SkinButton* button = Button("MuteBtn"))
        button->ShowToggled(muted);
}

void MainWindow::ToggleMute() {
    SetMuted(!volume_.Muted());
}

// Does nothing while an intake runs. A cancelled dialog gives no files and leaves lastFolder_ as
// it was; otherwise the first file's folder becomes the starting place of the next dialog, which
// OpenFolder shares.
void MainWindow::OpenFiles() {
    if (intakeRunning_)
        return;
    ui::OpenFileOptions options = mainlayout::OpenDialogOptions();
    options.owner = this;
    options.initialFolder = lastFolder_;
    const std::vector<std::string> files = BrowseForFiles(options);
    if (files.empty())
        return;
    lastFolder_ = FolderOf(files.front());
    AddFiles(files);
}

// Lists the folder's audio files on a worker thread and then hands them to AddFiles.
void MainWindow::OpenFolder() {
    if (intakeRunning_)
        return;
    ui::FolderOptions options;
    options.title = Tr("Открыть папку");
    options.initialFolder = lastFolder_;
    options.owner = this;
    const std::optional<std::string> folder = BrowseForFolder(options);
    if (!folder)
        return;
    lastFolder_ = *folder;
    // Held during the walk, because the messages pumped below could otherwise start a second
    // intake.
    intakeRunning_ = true;
    // The walk may take long on a large or slow tree: it runs beside the UI thread, which
    // goes on handling messages meanwhile.
    std::future<std::vector<std::string>> listing =
        std::async(std::launch::async, [root = *folder] { return AudioFilesBelow(root); });
    // Waits at most 10 ms at a time between rounds of messages. The loop ends only when the
    // listing is ready, even if the application is asked to terminate meanwhile.
    while (listing.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        Pump();
    // Must be cleared before AddFiles, which returns 0 at once while the flag is set.
    intakeRunning_ = false;
    // The pumped messages may have ended the application; the listing is then dropped instead of
    // being added.
    if (Terminating())
        return;
    AddFiles(listing.get());
}

// Adds the files to the playlist and returns by how many rows it grew. Returns 0 for an empty list
// or while another intake runs. The progress callback pumps messages, so the user may switch tabs
// or give commands before this returns.
int MainWindow::AddFiles(const std::vector<std::string>& files) {
    if (intakeRunning_ || files.empty())
        return 0;
    intakeRunning_ = true;
    const bool showProgress = static_cast<int>(files.size()) >= kProgressFromFiles;
    if (showProgress) {
        // The window is made once and kept for later intakes; RestyleCommandWindows gives it new
        // colours when the skin changes.
        if (!progress_) {
            progress_ = std::make_unique<IntakeProgress>();
            progress_->SetPalette(CommandWindowPalette());
        }
        progress_->Start(static_cast<int>(files.size()));
    }
    // Remembered before any row is added: the user may change tabs during the intake, and first
    // means something only for this playlist.
    const int playlist = model_.CurrentPlayList();
    const int first = model_.Count();
    // Decided once, before the intake. A paused stream is not playing, so it too gives way to the
    // first new file.
    bool startFirst = BASS_ChannelIsActive(player_.Channel) != QUIB_ACTIVE_PLAYING;
    // The first file that went in starts as soon as it is there, while the rest are measured.
    const auto startIfDue = [&] {
        // Waits until the list has grown past its old end: with 12 rows before the intake, the
        // first new one is row 12 and exists once the count is 13. While another tab is shown
        // nothing is started, since row numbers would then refer to the wrong list.
        if (!startFirst || model_.CurrentPlayList() != playlist || model_.Count() <= first)
            return;
        // Cleared before playing, so later progress calls can't restart the track.
        startFirst = false;
        SelectTrack(model_, first);
        infoBar_->SetPosition(0);
        PlayCurrentItem();
    };
    const auto progress = [&] {
        startIfDue();
        if (showProgress)
            progress_->Step(
                std::min<int>(model_.Count(playlist) - first, static_cast<int>(files.size())));
        RepaintCurrentList();
        Pump();
    };
    AddTracks(model_, files, progress);
    // Catches a first row that was not yet due at the last progress call, for instance because the
    // user had another tab open then. It does nothing if the track was already started.
    startIfDue();
    RepaintCurrentList();
    if (showProgress)
        progress_->Finish();
    intakeRunning_ = false;
    // Counts the remembered playlist, not the one now shown: 12 rows before and 15 after give 3.
    return model_.Count(playlist) - first;
}

// The small windows the commands open take their colours from the skin, as the settings
// windows do.
SkinPalette MainWindow::CommandWindowPalette() const {
    // Reads the colours from the main picture and a bitmap of the current skin at each call, so a
    // palette taken before a skin change goes stale.
    return PaletteOf(mainImage_->Picture(), LoadBitmapOrEmpty(Skin("SeekBar_sel.bmp")));
}

// Recolours the windows that exist. One not yet made is skipped, as it takes the palette when it
// is created; a new command window needs a place both here and at its creation.
void MainWindow::RestyleCommandWindows() {
    const SkinPalette palette = CommandWindowPalette();
    for (TextWindow* window : {help_.get(), hotKeys_.get()})
        if (window)
            window->SetPalette(palette);
    if (fileInfo_)
        fileInfo_->SetPalette(palette);
    if (progress_)
        progress_->SetPalette(palette);
    if (sleepNotice_)
        sleepNotice_->SetPalette(palette);
}

// Describes the selected row, or the playing item when no valid row is selected. With no file name
// from either, no window opens. The details are read again at each call, while the window is
// reused.
void MainWindow::ShowFileInfo() {
    const int row = playList_ ? playList_->SelectedRow() : -1;
    std::string file;
    if (row >= 0 && row < model_.Count())
        file = model_.CurrentItem(row).FileName;
    else
        file = model_.PlayingItem().FileName;
    if (file.empty())
        return;
    if (!fileInfo_) {
        fileInfo_ = std::make_unique<FileInfoWindow>();
        fileInfo_->SetPalette(CommandWindowPalette());
    }
    fileInfo_->ShowDetails(ReadFileDetails(file));
    fileInfo_->Show();
}

// The window is built at the first call and only shown after that. Its title is passed as a
// function, so Tr runs in the language set at the moment the title is asked for.
void MainWindow::ShowHelp() {
    if (!help_) {
        help_ = std::make_unique<TextWindow>(
            "HelpForm", [] { return std::string(Tr("Справка")); }, HelpRows);
        help_->Refresh();
        help_->SetPalette(CommandWindowPalette());
    }
    help_->Show();
}

void MainWindow::ShowHotKeys() {
    if (!hotKeys_) {
        hotKeys_ = std::make_unique<TextWindow>(
            "HotKeysForm", [] { return std::string(Tr("Горячие клавиши")); }, KeyRows);
        hotKeys_->Refresh();
        hotKeys_->SetPalette(CommandWindowPalette());
    }
    hotKeys_->Show();
}

// The quit key and the sleep timer both end here, so they close the window in the same way.
void MainWindow::Quit() {
    Close();
}

// Drops the existing connection object too; otherwise later power requests would go on using the
// old address. The next request makes a new one.
void MainWindow::SetLogindBus(std::string address) {
    logindBus_ = std::move(address);
    logind_.reset();
}

void MainWindow::SwitchVisOff() {
    vis_->SwitchOff();
}

// Only switches the language. The texts of this window's buttons and submenus are renewed by
// TranslateTexts.
void MainWindow::ChooseLanguage(i18n::Language language) {
    i18n::SetLanguage(language);
}

void MainWindow::ShowSubmenu(SkinPopupMenu& menu) {
    menu.Popup(ui::CursorPos());
}

// Builds the three submenus, hangs them on the main menu and prepares the sleep clock and the
// power request. mainPopup_ must already hold its entries, because they are looked up by position
// here.
void MainWindow::BuildSubmenus() {
    utilitiesPopup_ = std::make_unique<SkinPopupMenu>();
    const std::pair<const char*, void (MainWindow::*)()> tools[] = {
        {TrNoop("Удалить несуществующие файлы"), &MainWindow::RemoveMissingFiles},
        {TrNoop("Удалить повторяющиеся файлы"), &MainWindow::RemoveRepeatedFiles},
        {TrNoop("Перечитать теги"), &MainWindow::RereadTags},
    };
    int index = 0;
    for (const auto& [caption, tool] : tools) {
        auto item = std::make_unique<SkinMenuItem>(caption);
        item->SetName("Utility" + std::to_string(index++));
        // The init capture copies the member pointer: C++17 does not let a lambda capture a
        // structured binding by its plain name.
        item->OnClick = [this, tool = tool](ui::MenuItem&) { (this->*tool)(); };
        utilitiesPopup_->Add(std::move(item));
    }
    languagePopup_ = std::make_unique<SkinPopupMenu>();
    BuildLanguagePopup();
    sleepPopup_ = std::make_unique<SkinPopupMenu>();
    BuildSleepPopup();
    for (SkinPopupMenu* menu : {utilitiesPopup_.get(), languagePopup_.get(), sleepPopup_.get()}) {
        shared_.menuPainter.Attach(menu, nullptr);
        // Refreshes the captions at each opening. The language and sleep entries are created
        // without captions and get them only from that update.
        menu->OnOpening = [this](ui::PopupMenu&) { UpdateSubmenuCaptions(); };
    }
    const std::pair<std::size_t, SkinPopupMenu*> beside[] = {
        {mainlayout::kSleepEntry, sleepPopup_.get()},
        {mainlayout::kUtilitiesEntry, utilitiesPopup_.get()},
        {mainlayout::kLanguageEntry, languagePopup_.get()}};
    // The entry receives a bare pointer while this window keeps ownership, so replacing one of the
    // popups later would leave the main menu pointing at a destroyed one.
    for (const auto& [entry, menu] : beside)
        mainPopup_->Item(static_cast<int>(entry)).Submenu = [menu = menu] { return menu; };

    sleepClock_ = std::make_unique<ui::Timer>(kSleepClockMs, [this](ui::Timer&) { SleepTick(); });
    // Stays off until a sleep choice is made, so no ticks arrive while there is nothing to count.
    sleepClock_->SetEnabled(false);
    // Kept as a replaceable function, which SleepFinished checks for being empty. The login
    // manager object is made at the first request, with the bus address set by then.
    RequestPower = [this](PowerRequest request) {
        if (!logind_)
            logind_ = std::make_unique<session::Logind>(logindBus_);
        logind_->Request(request == PowerRequest::PowerOff ? session::PowerCall::PowerOff
                                                           : session::PowerCall::Suspend,
                         [](bool ok, const std::string& error) {
                             // A refusal is only printed to stderr; the player itself carries on.
                             if (!ok)
                                 std::fprintf(stderr, "Quib: the login manager refused: %s\n",
                                              error.c_str());
                         });
    };
}

void MainWindow::BuildLanguagePopup() {
    // UpdateSubmenuCaptions writes the captions by position, so its table must list the languages
    // in this same order.
    for (const i18n::Language language : {i18n::Language::Russian, i18n::Language::English}) {
        auto item = std::make_unique<SkinMenuItem>();
        item->SetName(std::string("Language-") + std::string(i18n::NameOf(language)));
        item->OnClick = [this, language](ui::MenuItem&) { ChooseLanguage(language); };
        languagePopup_->Add(std::move(item));
    }
}

// Lays out the entries by position: the off entry, the minute choices, the playlist's end, a
// separator and four actions. The captions are filled in later by the same positions, so an entry
// inserted here shifts the ones after it.
void MainWindow::BuildSleepPopup() {
    const auto add = [this](std::string name, std::function<void()> run) {
        auto item = std::make_unique<SkinMenuItem>();
        item->SetName(std::move(name));
        // An empty function leaves the entry without a click handler, which is what the separator
        // needs.
        if (run)
            item->OnClick = [run = std::move(run)](ui::MenuItem&) { run(); };
        sleepPopup_->Add(std::move(item));
    };
    for (int i = 0; i <= kSleepAtEndEntry; ++i)
        add("Sleep" + std::to_string(i), [this, i] { SleepChosen(i); });
    add("", {});
    for (int a = 0; a < 4; ++a)
        add("SleepAction" + std::to_string(a), [this, a] { SleepActionChosen(SleepActionOf(a)); });
}

// The submenus' captions mark the current choices; they are set in place, since a menu's
// entry may be running its own click when they change.
void MainWindow::UpdateSubmenuCaptions() {
    // Each language is shown under its own name and not passed through Tr, so a user can find it
    // whatever language is set.
    const std::pair<const char*, i18n::Language> languages[] = {
        {TrNoop("Русский"), i18n::Language::Russian}, {"English", i18n::Language::English}};
    for (int i = 0; i < 2; ++i)
        languagePopup_->Item(i).SetCaption(
            Marked(i18n::CurrentLanguage() == languages[i].second, languages[i].first));

    sleepPopup_->Item(0).SetCaption(Marked(!sleep_.Running(), Tr("Выключено")));
    for (std::size_t i = 0; i < SleepTimer::kMinuteChoices.size(); ++i) {
        const int minutes = SleepTimer::kMinuteChoices[i];
        // Entry 0 is the off choice, so minute choice i sits at i + 1; SleepChosen subtracts the 1
        // again.
        sleepPopup_->Item(static_cast<int>(i) + 1)
            .SetCaption(
                Marked(sleep_.Minutes() == minutes, std::to_string(minutes) + " " + Tr("минут")));
    }
    sleepPopup_->Item(kSleepAtEndEntry)
        .SetCaption(Marked(sleep_.AtPlaylistEnd(), Tr("В конце плейлиста")));
    sleepPopup_->Item(kSleepAtEndEntry + 1).SetCaption("-");
    for (int a = 0; a < 4; ++a)
        sleepPopup_->Item(kSleepActionEntry + a)
            .SetCaption(Marked(sleep_.Action() == SleepActionOf(a), Tr(kSleepActionCaptions[a])));
}

// The visualisation menu marks the module that draws (or "off"): it may have been chosen from
// the menu, the settings or the plug-ins window, so the marks are set as the menu opens.
void MainWindow::MarkActiveVis() {
    // Entry 0 is the off item and module i has item i + 1. The loop stops at the shorter of the
    // two lists: with five modules but four items, only the first three modules are marked.
    const int active = vis_->ActiveVis();
    visMenuItems_[0]->SetCaption(Marked(active == VisHost::kOff, Tr("Выключить")));
    const auto& entries = vis_->VisMenuEntries();
    for (std::size_t i = 0; i < entries.size() && i + 1 < visMenuItems_.size(); ++i)
        visMenuItems_[i + 1]->SetCaption(
            Marked(active == entries[i].PluginNumber, entries[i].Caption));
}

// The loop gives SleepBtn its plain tooltip as well, so ShowSleepState has to come after it to put
// the remaining time back.
void MainWindow::TranslateTexts() {
    for (SkinButton* button : buttons_)
        button->SetToolTip(Tr(mainlayout::ToolTipOf(button->Name())));
    UpdateSubmenuCaptions();
    ShowSleepState();
}

// Takes the entry's position in the sleep menu: 0 or less cancels, kSleepAtEndEntry waits for the
// playlist's end, and a number between picks a minute choice, so 1 takes the first. A larger
// number would index past the choices. The notice's cancel button comes here with 0.
void MainWindow::SleepChosen(int choice) {
    if (sleepNotice_)
        sleepNotice_->Hide();
    if (choice <= 0)
        sleep_.Cancel();
    else if (choice == kSleepAtEndEntry)
        sleep_.StartAtPlaylistEnd();
    else
        sleep_.StartMinutes(SleepTimer::kMinuteChoices[static_cast<std::size_t>(choice - 1)]);
    // The clock follows the timer, so cancelling stops the ticks as well.
    sleepClock_->SetEnabled(sleep_.Running());
    UpdateSubmenuCaptions();
    ShowSleepState();
}

// May change while the timer runs: SleepFinished reads the action only when the time is up, so the
// last choice counts.
void MainWindow::SleepActionChosen(SleepAction action) {
    sleep_.SetAction(action);
    UpdateSubmenuCaptions();
}

void MainWindow::SleepTick() {
    HandleSleepEvent(sleep_.Tick());
}

// Acts on what the timer reports: the end runs the action, the start of the notice opens its
// window, and during the notice each further call updates the seconds shown.
void MainWindow::HandleSleepEvent(SleepTimer::Event event) {
    if (event == SleepTimer::Event::Act) {
        SleepFinished();
        return;
    }
    if (event == SleepTimer::Event::NoticeStarted) {
        if (!sleepNotice_) {
            sleepNotice_ = std::make_unique<SleepNotice>();
            sleepNotice_->SetPalette(CommandWindowPalette());
            // Cancelling the notice cancels the whole timer, by the same path as the menu's off
            // entry.
            sleepNotice_->OnCancel = [this] { SleepChosen(0); };
        }
        sleepNotice_->ShowFor(sleep_.Action() == SleepAction::PowerOff ? PowerRequest::PowerOff
                                                                       : PowerRequest::Suspend,
                              static_cast<int>(SleepTimer::kNotice.count()));
        // The countdown advances by ticks, so the clock is switched on here whatever state it was
        // in.
        sleepClock_->SetEnabled(true);
    } else if (sleep_.InNotice() && sleepNotice_) {
        // Left() is read without a check, so this relies on it holding a value for as long as
        // InNotice() is true.
        sleepNotice_->SetSecondsLeft(static_cast<int>(sleep_.Left()->count()));
    }
    ShowSleepState();
}

// The timer ran out (or its notice did): its action now, and the timer is off.
void MainWindow::SleepFinished() {
    if (sleepNotice_)
        sleepNotice_->Hide();
    // The clock, captions and button are settled before the action, because quitting closes the
    // window they belong to.
    sleepClock_->SetEnabled(false);
    UpdateSubmenuCaptions();
    ShowSleepState();
    switch (sleep_.Action()) {
    case SleepAction::StopPlayback:
        StopCommand();
        break;
    case SleepAction::QuitPlayer:
        Quit();
        break;
    case SleepAction::Suspend:
        if (RequestPower)
            RequestPower(PowerRequest::Suspend);
        break;
    case SleepAction::PowerOff:
        if (RequestPower)
            RequestPower(PowerRequest::PowerOff);
        break;
    }
}

// SleepBtn is lit while the timer runs; its tooltip says how long is left.
void MainWindow::ShowSleepState() {
    SkinButton* button = Button("SleepBtn");
    if (!button)
        return;
    // Redraws the button only when its lit state differs from the timer's; this method runs on
    // each tick, and mostly just the tooltip changes.
    if (button->secondPair != sleep_.Running())
        button->ShowToggled(sleep_.Running());
    std::string tip = Tr(mainlayout::ToolTipOf("SleepBtn"));
    if (const std::optional<std::chrono::seconds> left = sleep_.Left()) {
        // Minutes and two-digit seconds: 125 seconds give 125 / 60 = 2 and 125 % 60 = 5, shown as
        // 2:05.
        const long long s = left->count();
        tip += ": " + std::string(Tr("осталось")) + " " + std::to_string(s / 60) + ":" +
               (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
    } else if (sleep_.AtPlaylistEnd()) {
        tip += ": " + std::string(Tr("в конце плейлиста"));
    }
    button->SetToolTip(tip);
}

void MainWindow::RemoveMissingFiles() {
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // free function and takes no argument.
    quib::RemoveMissingFiles(model_);
    RepaintCurrentList();
}

void MainWindow::RemoveRepeatedFiles() {
    quib::RemoveRepeatedFiles(model_);
    RepaintCurrentList();
}

// Measures each file RereadRows asks about and hands back its new record. A file that can't be
// measured gives nullopt, so a failed record is not passed on.
void MainWindow::RereadTags() {
    RereadRows(model_, [this](const std::string& file) -> std::optional<MusicInfo> {
        TrackMeasurement measured = MeasureTrack(file, model_.NumberFormat);
        if (measured.outcome != TrackMeasurement::Outcome::Measured)
            return std::nullopt;
        // A member of a local object is not moved implicitly on return, so without std::move the
        // record would be copied.
        return std::move(measured.record);
    });
    RepaintCurrentList();
}

} // namespace quib
