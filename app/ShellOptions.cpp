/*
 * Holds the player and effects settings in memory, applies them to the sound library, the player
 * engine and the windows, and writes them back to the configuration file. The constructor reads
 * the file, applies everything once and hooks itself into the main window. Later the settings
 * windows edit player_ and effects_ and call PlayerChanged or EffectsChanged, which apply the
 * values and mark them unsaved; a short timer or the destructor then leads to Flush, which writes
 * them. Skins take their own path: they are found or installed, checked, loaded into both windows,
 * and only then recorded as the current choice.
 */
#include "app/ShellOptions.h"

#include "app/Config.h"
#include "app/ConfigChoices.h"
#include "app/EffectsWindow.h"
#include "app/MainWindow.h"
#include "app/PluginsWindow.h"
#include "app/SettingsWindow.h"
#include "platform/audio/quibaudio.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Screen.h"
#include "playlist/PlayListWindow.h"
#include "playlist/WindowSnap.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinMenuItem.h"
#include "skin/controls/SkinPopupMenu.h"
#include "skin/files/BitmapFiles.h"
#include "skin/files/SkinFileError.h"
#include "skin/files/SkinFolders.h"
#include "skin/files/SkinInstaller.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QString>

#include <cstdio>

namespace quib {

namespace {

// A slider's run of changes is written once it has rested this long.
constexpr int kSaveDelayMs = 400;

// A file that cannot be read counts as an empty one, so the readers of the individual settings
// fall back to their defaults and the program still starts.
ConfigIni ReadOrEmpty(const std::string& path) {
    try {
        return ReadConfigFile(path);
    } catch (const ConfigError& e) {
        std::fprintf(stderr, "Quib: %s; the settings start from their defaults\n", e.what());
        return {};
    }
}

// Returns the untranslated key; InstallSkin passes it through Tr when it shows the message.
// Without a default label, a compiler can warn when a new refusal has no text here.
const char* RefusalText(SkinRefusal refusal) {
    switch (refusal) {
    case SkinRefusal::OutsideFolder:
        return i18n::TrNoop("В архиве есть путь за пределы папки скина");
    case SkinRefusal::TooLarge:
        return i18n::TrNoop("Скин слишком велик: файл больше 64 МиБ или всё больше 256 МиБ");
    case SkinRefusal::NoName:
        return i18n::TrNoop("У скина нет подходящего имени");
    case SkinRefusal::MissingPicture:
        return i18n::TrNoop("В скине нет нужной картинки или она не читается");
    case SkinRefusal::CannotWrite:
        return i18n::TrNoop("Скин не удаётся записать в папку скинов");
    case SkinRefusal::None:
    case SkinRefusal::Unreadable:
        break;
    }
    return i18n::TrNoop("Папку или архив скина не удаётся прочитать");
}

// Escape closes the window as its close box does: a desktop without a window manager draws
// no close box. The key reaches the window when the control that has the focus leaves it.
class CloseOnEscapeFilter : public QObject {
public:
    explicit CloseOnEscapeFilter(QWidget& window)
        : QObject(&window)
        , window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets the window handle any other event as usual; returning true below
        // ends the handling of this key press.
        if (watched != &window_ || event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        window_.close();
        return true;
    }

private:
    QWidget& window_;
};

void CloseOnEscape(QWidget& window) {
    // The filter has the window as its QObject parent and is deleted with it, so nobody else needs
    // to keep the pointer.
    window.installEventFilter(new CloseOnEscapeFilter(window));
}

void ShowWindow(QWidget& window) {
    // show does nothing for a window that is already visible but covered, hence the two calls that
    // bring it forward and give it the focus.
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

std::string ShellOptions::StartSkinFolder(const std::string& programFolder,
                                          const std::string& configPath, std::string* problem) {
    const PlayerSettings settings = ReadPlayerSettings(ReadOrEmpty(configPath));
    // The pieces are joined without a separator, so programFolder has to end in '/'. The default
    // skin is returned without a check, as there is nothing further to fall back to.
    const std::string fallback = programFolder + "Skins/" + kDefaultSkin + "/";
    if (settings.skin == kDefaultSkin)
        return fallback;
    const std::optional<SkinEntry> skin = FindSkin(programFolder, UserSkinsFolder(), settings.skin);
    std::optional<std::string> why;
    if (!skin)
        why = "the skin " + settings.skin + " is not there";
    else
        why = SkinProblem(skin->folder);
    if (!why)
        return skin->folder;
    // problem may be null, and it is left untouched when the configured skin is usable.
    if (problem)
        *problem = "skin " + settings.skin + ": " + *why + "; using " + kDefaultSkin;
    return fallback;
}

bool ShellOptions::RemembersPlayLists(const std::string& configPath) {
    return ReadPlayerSettings(ReadOrEmpty(configPath)).rememberPlayLists;
}

ShellOptions::ShellOptions(SharedState& shared, MainWindow& main, PlayListWindow& playList,
                           std::string configPath)
    : shared_(shared)
    , main_(main)
    , playList_(playList)
    , configPath_(std::move(configPath)) {
    // The file is read once, and the player settings, the effects and the sleep action further
    // down all come from this copy.
    const ConfigIni ini = ReadOrEmpty(configPath_);
    player_ = ReadPlayerSettings(ini);
    effects_ = ReadEffectsSettings(ini);
    // The skin the windows were built from is the one in use, whatever the file names.
    const std::string folder = shared_.SkinFolder();
    // When no skin found lies in the folder in use, the name from the file stays.
    for (const SkinEntry& skin : FindSkins(shared_.programFolder, UserSkinsFolder()))
        if (skin.folder == folder)
            player_.skin = skin.name;
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveDelayMs);
    QObject::connect(&saveTimer_, &QTimer::timeout, [this] { Flush(); });
    // The member language_ is already subscribed here, before the constructor's body runs. An
    // unknown name gives no language and leaves the current one.
    if (const auto language = i18n::LanguageNamed(player_.language))
        i18n::SetLanguage(*language);
    // Called directly as well, because Qt's texts must follow the current language even when the
    // file names none and SetLanguage was not called.
    ApplyQtLanguage();
    // The sleep timer's action, which the main menu sets too, as the file has it.
    main_.Sleep().SetAction(SleepActionOf(ReadChoices(ini).sleepAction));
    // The first apply comes before the hooks below are set, so nothing it does to the main window
    // can come back through them.
    ApplyEffects();
    ApplyPlayer(true);
    main_.OnMenuCommand = [this](const std::string& name) { MenuCommand(name); };
    if (ui::MenuItem* skins = SkinsEntry())
        skins->Submenu = [this] { return &BuildSkinsMenu(); };
    // The face's button and the setting are one choice: a later change of another setting
    // must not switch the window back.
    main_.OnStayOnTopSwitched = [this](bool onTop) {
        player_.alwaysOnTop = onTop;
        ScheduleSave();
        if (settingsWindow_)
            settingsWindow_->Refresh();
    };
    ChooseSkinArchive = [this] {
        ui::OpenFileOptions options;
        options.title = i18n::Tr("Установить скин");
        options.filters = {{i18n::Tr("Скин в архиве ZIP"), "*.zip"}};
        options.owner = &main_;
        return ui::ShowOpenFileDialog(options);
    };
    ChooseSkinFolder = []() -> std::optional<std::string> {
        const QString folder = QFileDialog::getExistingDirectory(nullptr, i18n::Tr("Папка скина"));
        // Qt returns a null string when the dialog is cancelled; it becomes nullopt, and the menu
        // handler then does nothing.
        if (folder.isEmpty())
            return std::nullopt;
        return folder.toStdString();
    };
}

ShellOptions::~ShellOptions() {
    // These callbacks capture this, while the main window lives on, so they are cleared before
    // anything else goes.
    main_.OnMenuCommand = nullptr;
    if (ui::MenuItem* skins = SkinsEntry())
        skins->Submenu = nullptr;
    main_.OnStayOnTopSwitched = nullptr;
    // Picks up a switch of the window's state that did not come through OnStayOnTopSwitched.
    // ScheduleSave is needed for its unsaved_ mark, without which Flush would write nothing.
    if (player_.alwaysOnTop != main_.StayOnTop()) {
        player_.alwaysOnTop = main_.StayOnTop();
        ScheduleSave();
    }
    Flush();
}

void ShellOptions::MenuCommand(const std::string& name) {
    if (name == "EffectsItem")
        ShowEffects();
    else if (name == "SettingsItem")
        ShowSettings();
    else if (name == "PluginsItem")
        ShowPlugins();
    else if (name == "SkinsItem")
        ShowSkinsMenu();
}

void ShellOptions::ShowEffects() {
    // The window is made at first use and then kept; closing it only hides it. It is refilled at
    // each opening, as the effects may have changed in the meantime.
    if (!effectsWindow_) {
        effectsWindow_ = std::make_unique<EffectsWindow>(effects_, [this] { EffectsChanged(); });
        CloseOnEscape(*effectsWindow_);
        effectsWindow_->SetSkinPalette(Palette());
    }
    effectsWindow_->ShowSettings();
    ShowWindow(*effectsWindow_);
}

void ShellOptions::RefreshEffectsWindow() {
    if (effectsWindow_)
        effectsWindow_->ShowSettings();
}

void ShellOptions::ShowSettings() {
    // Has to precede Refresh, which would otherwise show the old state.
    player_.alwaysOnTop = main_.StayOnTop(); // the title bar's switch may have changed it
    if (!settingsWindow_) {
        settingsWindow_ = std::make_unique<SettingsWindow>(*this);
        CloseOnEscape(*settingsWindow_);
        settingsWindow_->SetSkinPalette(Palette());
    }
    settingsWindow_->Refresh();
    ShowWindow(*settingsWindow_);
}

void ShellOptions::ShowPlugins() {
    if (!pluginsWindow_) {
        pluginsWindow_ = std::make_unique<PluginsWindow>(main_.Vis());
        CloseOnEscape(*pluginsWindow_);
        pluginsWindow_->SetSkinPalette(Palette());
    }
    pluginsWindow_->Refresh();
    ShowWindow(*pluginsWindow_);
}

// The item stays owned by the main popup. Callers must handle null, which means that the menu has
// no such entry.
ui::MenuItem* ShellOptions::SkinsEntry() const {
    for (const auto& item : main_.MainPopup().Items())
        if (item->Name() == "SkinsItem")
            return item.get();
    return nullptr;
}

void ShellOptions::ShowSkinsMenu() {
    BuildSkinsMenu().Popup(ui::CursorPos());
}

SkinPopupMenu& ShellOptions::BuildSkinsMenu() {
    // Replaces and destroys the previous menu, so a reference returned earlier is no longer valid
    // after this.
    skinsMenu_ = std::make_unique<SkinPopupMenu>();
    for (const SkinEntry& skin : FindSkins(shared_.programFolder, UserSkinsFolder())) {
        const bool current = skin.name == player_.skin;
        auto item = std::make_unique<SkinMenuItem>((current ? "• " : "") + skin.name);
        item->SetName("Skin:" + skin.name);
        // The name is captured by value, since skin is gone once the loop moves on. The plain name
        // is used, without the bullet of the caption.
        item->OnClick = [this, name = skin.name](ui::MenuItem&) { ChangeSkin(name); };
        skinsMenu_->Add(std::move(item));
    }
    skinsMenu_->Add(std::make_unique<SkinMenuItem>("-"));
    auto fromArchive = std::make_unique<SkinMenuItem>(i18n::Tr("Установить скин…"));
    fromArchive->SetName("InstallSkin");
    fromArchive->OnClick = [this](ui::MenuItem&) {
        // The chooser is called at the click, not when the menu is built, so a replacement set in
        // between is the one used. An empty result installs nothing.
        if (const auto path = ChooseSkinArchive())
            InstallSkin(*path);
    };
    skinsMenu_->Add(std::move(fromArchive));
    auto fromFolder = std::make_unique<SkinMenuItem>(i18n::Tr("Установить скин из папки…"));
    fromFolder->SetName("InstallSkinFolder");
    fromFolder->OnClick = [this](ui::MenuItem&) {
        if (const auto path = ChooseSkinFolder())
            InstallSkin(*path);
    };
    skinsMenu_->Add(std::move(fromFolder));
    shared_.menuPainter.Attach(skinsMenu_.get(), nullptr);
    return *skinsMenu_;
}

// Checks the skin before touching anything, then switches both windows and goes back if one of
// them cannot load it. player_.skin, the menu's mark and the file change only after both have
// loaded.
bool ShellOptions::ChangeSkin(const std::string& name) {
    const std::optional<SkinEntry> skin = FindSkin(shared_.programFolder, UserSkinsFolder(), name);
    if (!skin) {
        ReportError(i18n::Tr("Скин не найден"), name);
        return false;
    }
    if (const auto defect = FindSkinDefect(skin->folder)) {
        std::fprintf(stderr, "Quib: skin %s: %s: %s\n", name.c_str(), defect->file.c_str(),
                     defect->reason.c_str());
        ReportError(i18n::Tr("Скин не подходит: в нём нет нужной картинки"),
                    skin->folder + defect->file);
        return false;
    }
    const std::string previous = shared_.skinFolder;
    // ReloadSkin takes no folder, so the shared one must name the new skin before the calls.
    shared_.skinFolder = skin->folder;
    try {
        main_.ReloadSkin();
        playList_.ReloadSkin();
    } catch (const SkinFileError& e) {
        // A picture that went away since the check: back to the skin that was there.
        shared_.skinFolder = previous;
        // The failure may have come from the second window, when the main one had already changed,
        // so both are reloaded from the old folder.
        main_.ReloadSkin();
        playList_.ReloadSkin();
        std::fprintf(stderr, "Quib: %s\n", e.what());
        ReportError(i18n::Tr("Скин не подходит: в нём нет нужной картинки"), skin->folder);
        return false;
    }
    player_.skin = name;
    // Palette reads the pictures of the folder now in use, so this must follow the switch above.
    Restyle();
    ScheduleSave();
    return true;
}

bool ShellOptions::InstallSkin(const std::string& source) {
    // Only these two spellings of the ending count as an archive, and a name must come before it:
    // "a.zip" has five characters and passes, while ".zip" alone has four and is treated as a
    // folder.
    const bool archive =
        source.size() > 4 && (source.ends_with(".zip") || source.ends_with(".ZIP"));
    const SkinInstall result = archive ? InstallSkinZip(source, UserSkinsFolder())
                                       : InstallSkinFolder(source, UserSkinsFolder());
    if (!result.ok) {
        std::fprintf(stderr, "Quib: skin not installed: %s\n", result.problem.c_str());
        std::string text = i18n::Tr(RefusalText(result.refusal));
        if (!result.file.empty())
            text += ": " + result.file;
        ReportError(i18n::Tr("Скин не установлен"), text);
        return false;
    }
    // The new skin is looked up and checked again by name. A false from here means that it was
    // copied but is not in use.
    return ChangeSkin(result.name);
}

void ShellOptions::ReportError(const std::string& caption, const std::string& text) {
    if (main_.ShowError)
        main_.ShowError(&main_, caption, text);
}

SkinPalette ShellOptions::Palette() const {
    const std::string folder = shared_.SkinFolder();
    return PaletteOf(LoadBitmapOrEmpty(folder + "main.bmp"),
                     LoadBitmapOrEmpty(folder + "SeekBar_sel.bmp"));
}

void ShellOptions::Restyle() {
    // Worked out once for the three windows. One that does not exist yet gets its palette when its
    // Show method creates it.
    const SkinPalette palette = Palette();
    if (effectsWindow_)
        effectsWindow_->SetSkinPalette(palette);
    if (settingsWindow_)
        settingsWindow_->SetSkinPalette(palette);
    if (pluginsWindow_)
        pluginsWindow_->SetSkinPalette(palette);
}

void ShellOptions::EffectsChanged() {
    ApplyEffects();
    ScheduleSave();
}

void ShellOptions::PlayerChanged() {
    ApplyPlayer(false);
    ScheduleSave();
}

void ShellOptions::ApplyEffects() {
    QuibEq_Enable(effects_.eqEnabled ? 1 : 0);
    QuibEq_SetPreamp(effects_.preampDb);
    for (int b = 0; b < kEqBands; ++b)
        QuibEq_SetBand(static_cast<uint32_t>(b), effects_.bandsDb[static_cast<size_t>(b)]);
    // The ReplayGain settings are read by the player for each new stream.
    ApplyPlayback();
}

// Hands the engine a complete set of options drawn from both player_ and effects_, which is why
// ApplyEffects and ApplyPlayer both call it.
void ShellOptions::ApplyPlayback() {
    PlayerEngine::Options options;
    options.crossFadeMs = player_.crossFadeMs;
    options.fadeAllFormats = player_.fadeAllFormats;
    options.streamGain = [this](const std::string& file) {
        // Off needs no tags: the file is not opened a second time.
        if (effects_.replayGain.mode == ReplayGainMode::Off)
            return 1.0f;
        return ReplayGainFactor(ReadReplayGainTags(file), effects_.replayGain);
    };
    main_.Engine().SetOptions(std::move(options));
}

// Runs after a change of any player setting, so values that can also be switched outside the
// settings are compared first and pushed only when they differ.
void ShellOptions::ApplyPlayer(bool starting) {
    ApplyPlayback();
    playList_.SetCdDevice(player_.cdDevice);
    SetSnapDistance(player_.snapDistance);
    // Compared with the window itself and not with a remembered value. The skin's button is set
    // separately and may be missing, hence the null check.
    if (main_.StayOnTop() != player_.alwaysOnTop) {
        main_.SetStayOnTop(player_.alwaysOnTop);
        if (SkinButton* button = main_.Button("StayOnTop"))
            button->ShowToggled(player_.alwaysOnTop);
    }
    // The time display follows the setting when it changes; a click on the display in
    // between is not undone by a change of another setting.
    if (starting || appliedShowRemaining_ != player_.showRemainingAtStart)
        main_.SetShowRemaining(player_.showRemainingAtStart);
    appliedShowRemaining_ = player_.showRemainingAtStart;
    // At start the playlist window has already followed the setting (or --fresh).
    if (!starting && appliedRememberPlayLists_ != player_.rememberPlayLists)
        playList_.KeepPlayLists(player_.rememberPlayLists);
    appliedRememberPlayLists_ = player_.rememberPlayLists;
    ApplyOutputDevice();
}

void ShellOptions::ApplyOutputDevice() {
    // Nothing to do when the choice is already in use; an output on the null device is left there.
    if (player_.outputDevice == deviceInUse_ || BASS_GetDevice() == QUIB_DEVICE_NULL)
        return;
    int number = QUIB_DEVICE_DEFAULT;
    const uint32_t count = QuibAudio_DeviceCount();
    // Device numbers start at 1, and the stored choice is a name, so it is turned into a number
    // anew each time. If two devices share a name, the later one wins.
    for (uint32_t n = 1; n <= count; ++n)
        if (const char* name = QuibAudio_DeviceName(n); name && player_.outputDevice == name)
            number = static_cast<int>(n);
    // A chosen device that is not there stays the choice; the output stays where it is.
    if (number == QUIB_DEVICE_DEFAULT && !player_.outputDevice.empty()) {
        std::fprintf(stderr, "Quib: the output device %s is not there\n",
                     player_.outputDevice.c_str());
        // Already on the default, so there is nothing to move. If a named device was in use, the
        // code goes on and moves to the default instead: with "A" in use and a missing "B" chosen,
        // deviceInUse_ ends as the default.
        if (deviceInUse_.empty())
            return;
    }
    if (QuibAudio_SetDevice(number))
        deviceInUse_ = number == QUIB_DEVICE_DEFAULT ? "" : player_.outputDevice;
    else
        std::fprintf(stderr, "Quib: cannot move the sound output: %s\n", QuibAudio_LastError());
}

std::vector<std::string> ShellOptions::OutputDevices() const {
    std::vector<std::string> names;
    const uint32_t count = QuibAudio_DeviceCount();
    for (uint32_t n = 1; n <= count; ++n)
        if (const char* name = QuibAudio_DeviceName(n))
            names.emplace_back(name);
    return names;
}

// The order matters: the settings window numbers these names from 1 and passes the number to
// ChooseVis, so leaving out or sorting entries here would select the wrong plug-in.
std::vector<std::string> ShellOptions::VisPlugins() const {
    std::vector<std::string> names;
    for (const VisMenuEntry& e : main_.Vis().VisMenuEntries())
        names.push_back(e.Caption);
    return names;
}

int ShellOptions::ActiveVis() const {
    return main_.Vis().ActiveVis();
}

// Choosing the plug-in that is already active does not reach VisMenuClick. Nothing is scheduled
// for saving here.
void ShellOptions::ChooseVis(int pluginNumber) {
    if (pluginNumber != main_.Vis().ActiveVis())
        main_.Vis().VisMenuClick(pluginNumber);
}

void ShellOptions::SetLanguage(i18n::Language language) {
    // Set before the switch, so that LanguageChanged, called through the subscription, finds the
    // name already stored and returns early.
    player_.language = std::string(i18n::NameOf(language));
    i18n::SetLanguage(language);
    ScheduleSave();
}

void ShellOptions::LanguageChanged() {
    // Comes before the comparison, since Qt's texts must follow a change from SetLanguage too,
    // where the stored name already matches.
    ApplyQtLanguage();
    const std::string name(i18n::NameOf(i18n::CurrentLanguage()));
    if (player_.language == name)
        return;
    player_.language = name;
    ScheduleSave();
}

void ShellOptions::ApplyQtLanguage() {
    // Removed first on each call, so that a repeated call does not install the translator twice.
    if (qtTranslatorInstalled_) {
        QCoreApplication::removeTranslator(&qtTranslator_);
        qtTranslatorInstalled_ = false;
    }
    if (i18n::CurrentLanguage() != i18n::Language::Russian)
        return;
    // Without Qt's translations installed the dialogs keep Qt's English labels.
    if (qtTranslator_.isEmpty() &&
        !qtTranslator_.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    qtTranslatorInstalled_ = QCoreApplication::installTranslator(&qtTranslator_);
}

SleepAction ShellOptions::CurrentSleepAction() const {
    return main_.Sleep().Action();
}

void ShellOptions::SetSleepAction(SleepAction action) {
    // The timer itself holds the action; Flush asks it for the value when it writes.
    main_.Sleep().SetAction(action);
    ScheduleSave();
}

void ShellOptions::ScheduleSave() {
    unsaved_ = true;
    // Starting a running timer begins its wait again. Changes at 0, 100 and 300 ms thus lead to
    // one write at about 700 ms.
    saveTimer_.start();
}

void ShellOptions::Flush() {
    // Flush is also called directly, and the pending timeout would then have nothing left to do.
    saveTimer_.stop();
    if (!unsaved_)
        return;
    // Cleared before the attempt: a write that fails is reported, and the next change schedules
    // another.
    unsaved_ = false;
    try {
        UpdateConfigFile(configPath_, [this](ConfigIni& ini) {
            WritePlayerSettings(ini, player_);
            WriteEffectsSettings(ini, effects_);
            // The choices are read from the file's present contents and only the sleep action is
            // replaced, so the others there are written back as they were.
            ConfigChoices choices = ReadChoices(ini);
            choices.sleepAction = SleepActionNumber(main_.Sleep().Action());
            SetChoices(ini, choices);
        });
    } catch (const ConfigError& e) {
        std::fprintf(stderr, "Quib: %s\n", e.what());
    }
}

} // namespace quib
