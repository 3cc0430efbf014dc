#pragma once

#include "app/EffectsSettings.h"
#include "app/PlayerSettings.h"
#include "app/SharedState.h"
#include "app/SleepTimer.h"
#include "platform/i18n/Tr.h"
#include "platform/ui/MenuItem.h"
#include "skin/files/SkinPalette.h"

#include <QObject>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quib {

class EffectsWindow;
class PluginsWindow;
class SettingsWindow;
class MainWindow;
class PlayListWindow;
class SkinPopupMenu;

// The main menu's "Менеджер эффектов", "Настройки", "Плагины" and "Скины": the settings they
// change, kept in the configuration file (sections Effects and Settings, Main/Skin), applied
// to the audio library, the player and both windows at once, and the windows that change
// them. Each change is written to the file shortly after it (one write for a slider's run
// of changes) and at the end. UI thread only.
class ShellOptions {
public:
    // Reads the settings from configPath and applies them; both windows must stand.
    ShellOptions(SharedState& shared, MainWindow& main, PlayListWindow& playList,
                 std::string configPath);
    ~ShellOptions();

    // The skin folder the windows are to be built from: the configuration's Main/Skin when
    // that skin is found and whole, MainSkin otherwise (the reason goes to `problem`).
    static std::string StartSkinFolder(const std::string& programFolder,
                                       const std::string& configPath, std::string* problem);

    // Whether the configuration keeps the playlists between runs (the program starts as with
    // --fresh when not).
    static bool RemembersPlayLists(const std::string& configPath);

    // The menu entry of that component name (mainlayout::kShellEntries).
    void MenuCommand(const std::string& entryName);
    void ShowEffects();
    void ShowSettings();
    void ShowPlugins();
    // The skins found, the current one marked, and "Установить скин…", at the cursor.
    void ShowSkinsMenu();
    // That menu, made anew and not shown.
    SkinPopupMenu& BuildSkinsMenu();

    // Draws both windows from the skin of that name and keeps the choice; false, with a
    // message naming the file at fault, when the skin is missing or lacks a picture (the
    // current skin then stays).
    bool ChangeSkin(const std::string& name);
    // Copies a skin folder or a .zip of one into the user's skins and changes to it.
    bool InstallSkin(const std::string& source);

    PlayerSettings& Player() { return player_; }
    EffectsSettings& Effects() { return effects_; }
    // After a change of Player() or Effects(): applies it and schedules the write.
    void PlayerChanged();
    void EffectsChanged();
    // The effects window, when it exists, shows the effects as they are now.
    void RefreshEffectsWindow();
    // Writes a scheduled change now.
    void Flush();

    std::vector<std::string> OutputDevices() const;
    std::vector<std::string> VisPlugins() const;
    int ActiveVis() const;
    void ChooseVis(int pluginNumber);
    // Switches the program's language and keeps it (Main/Language).
    void SetLanguage(i18n::Language language);
    // The sleep timer's action, as the main menu sets it; kept in Main/SleepAction.
    SleepAction CurrentSleepAction() const;
    void SetSleepAction(SleepAction action);
    const std::string& SkinName() const { return player_.skin; }
    SkinPalette Palette() const;

    EffectsWindow* EffectsForm() const { return effectsWindow_.get(); }
    SettingsWindow* SettingsForm() const { return settingsWindow_.get(); }
    PluginsWindow* PluginsForm() const { return pluginsWindow_.get(); }
    SkinPopupMenu* SkinsMenu() const { return skinsMenu_.get(); }

    // The dialogs, replaceable so that a test can answer them.
    std::function<std::optional<std::string>()> ChooseSkinArchive;
    std::function<std::optional<std::string>()> ChooseSkinFolder;

private:
    // The main menu's entry that opens the skins menu beside itself.
    ui::MenuItem* SkinsEntry() const;
    void ApplyEffects();
    void ApplyPlayer(bool starting);
    void ApplyPlayback();
    void ApplyOutputDevice();
    void Restyle();
    void ReportError(const std::string& caption, const std::string& text);
    void ScheduleSave();
    void LanguageChanged();
    // Qt's own texts (the file dialogs' labels and buttons) in the program's language.
    void ApplyQtLanguage();

    SharedState& shared_;
    MainWindow& main_;
    PlayListWindow& playList_;
    std::string configPath_;
    PlayerSettings player_;
    EffectsSettings effects_;
    std::string deviceInUse_; // the output device the library plays on ("" the default)
    bool appliedShowRemaining_ = false;
    bool appliedRememberPlayLists_ = true;
    QTimer saveTimer_;
    bool unsaved_ = false; // a change waits for saveTimer_
    std::unique_ptr<EffectsWindow> effectsWindow_;
    std::unique_ptr<SettingsWindow> settingsWindow_;
    std::unique_ptr<PluginsWindow> pluginsWindow_;
    std::unique_ptr<SkinPopupMenu> skinsMenu_;
    QTranslator qtTranslator_;
    bool qtTranslatorInstalled_ = false;
    // A language chosen elsewhere (the main menu's "Язык") is kept as well.
    i18n::LanguageSubscription language_{[this] { LanguageChanged(); }};
};

} // namespace quib
