#pragma once

#include "platform/gfx/Rect.h"
#include "platform/ui/Dialogs.h"

#include "platform/i18n/Tr.h"

#include <array>
#include <string>
#include <string_view>

// Where the main window's controls lie and which skin files they show, in pixels from the
// window's top-left corner.
namespace quib::mainlayout {

struct ButtonPlace {
    const char* name;
    const char* file;
    int frames; // 4: push button, 6: two-state switch
    int left;
    int top;
};

// The title-row buttons are laid out from the right: CloseBtn at kCloseLeft, each of the others
// right next to the left of the one before it.
inline constexpr int kCloseLeft = 291 - 22;
inline constexpr int kTitleTop = 5;

// clang-format off
inline constexpr std::array<ButtonPlace, 10> kFaceButtons{{
    {"PlayBtn",     "PlayPauseBtn_skin.bmp", 4, 125, 83},
    {"PrevBtn",     "PREVBTN_skin.bmp",      4, 106, 83},
    {"NextBtn",     "NEXTBTN_skin.bmp",      4, 170, 83},
    {"EqBtn",       "EQBTN_skin.bmp",        4, 234, 83},
    {"MuteBtn",     "MUTEBTN_skin.bmp",      6,   5, 82},
    {"MenuBtn",     "MENUBTN_skin.bmp",      4,   7,  5},
    {"RepeatBtn",   "Repeat__skin.bmp",      6,  12, 53},
    {"ShuffleBtn",  "SHUFFLE_skin.bmp",      6,  32, 53},
    {"CapRadioBtn", "CapRadio_skin.bmp",     6,  57, 54},
    {"SleepBtn",    "SleepBTN_skin.bmp",     4,  13, 40},
}};
inline constexpr std::array<ButtonPlace, 2> kLateButtons{{
    {"OpenBtn",     "OPENBTN_skin.bmp",      4, 190, 84},
    {"StopBtn",     "STOPBTN_skin.bmp",      4,  90, 83},
}};
// clang-format on

inline constexpr gfx::Point kInfoBar{9, 23};
inline constexpr gfx::Point kVolumeBar{7, 96};
inline constexpr gfx::Point kSeekBar{9, 74};
inline constexpr gfx::Point kAnalyz{93, 36};

// TimeBox moves between these two lefts with the time display's mode.
inline constexpr int kTimeBoxElapsedLeft = 214;
inline constexpr int kTimeBoxRemainingLeft = 202;
inline constexpr gfx::Rect kTimeBox{kTimeBoxElapsedLeft, 57, kTimeBoxElapsedLeft + 169, 57 + 15};
inline constexpr gfx::Rect kBitInfo{210, 37, 210 + 60, 37 + 8};
// Where the sample-rate digits start inside BitInfo.
inline constexpr int kKHzLeft = 45;

// The main menu, in order; "-" is a separator. Kept in Russian, shown translated.
inline constexpr std::array<const char*, 18> kMainMenu{i18n::TrNoop("О программе"),
                                                       i18n::TrNoop("Справка"),
                                                       "-",
                                                       i18n::TrNoop("Открыть файлы"),
                                                       i18n::TrNoop("Открыть папку"),
                                                       "-",
                                                       i18n::TrNoop("Инфо о файле"),
                                                       i18n::TrNoop("Автовыключение компьютера"),
                                                       i18n::TrNoop("Менеджер эффектов"),
                                                       "-",
                                                       i18n::TrNoop("Утилиты"),
                                                       i18n::TrNoop("Настройки"),
                                                       i18n::TrNoop("Плагины"),
                                                       i18n::TrNoop("Скины"),
                                                       i18n::TrNoop("Горячие клавиши"),
                                                       i18n::TrNoop("Язык"),
                                                       "-",
                                                       i18n::TrNoop("Выход")};
// The entries by their index.
enum MainMenuEntry : std::size_t {
    kCreditsEntry = 0,
    kHelpEntry = 1,
    kOpenFilesEntry = 3,
    kOpenFolderEntry = 4,
    kFileInfoEntry = 6,
    kSleepEntry = 7,
    kUtilitiesEntry = 10,
    kHotKeysEntry = 14,
    kLanguageEntry = 15,
    kExitEntry = 17,
};
// The component name of entry i: "Item1" for the credits entry and "Item17" for the exit, as
// they have always been named; the others after their command ("HelpItem"); "" for a
// separator.
std::string MainMenuItemName(std::size_t entry);

// The tooltip of a face button, Russian (TrNoop-marked); "" for an unknown name.
const char* ToolTipOf(std::string_view buttonName);

inline constexpr const char* kCreditsEntryName = "Item1";
inline constexpr const char* kExitEntryName = "Item17";
// The entries whose windows the shell provides (effects, settings, plug-ins, skins), by
// index and component name; a click on one goes to the window's OnMenuCommand.
struct ShellEntry {
    std::size_t index;
    const char* name;
};
inline constexpr std::array<ShellEntry, 4> kShellEntries{
    {{8, "EffectsItem"}, {11, "SettingsItem"}, {12, "PluginsItem"}, {13, "SkinsItem"}}};

// The open dialog's title, default extension and filters.
ui::OpenFileOptions OpenDialogOptions();

} // namespace quib::mainlayout
