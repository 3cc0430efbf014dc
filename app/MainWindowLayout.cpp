/*
 * Supplies the main window with its fixed tables: the names of the menu entries, the buttons'
 * tooltips and the settings of the open dialog. The functions keep no state and can be called in
 * any order. Tooltips are only marked for translation and come back in the source language, so the
 * caller passes them through Tr. The dialog's texts are translated while its options are built, so
 * those options belong to the language set at that moment.
 */
#include "app/MainWindowLayout.h"

#include "playlist/FolderScan.h"

namespace quib::mainlayout {

namespace {

using i18n::Tr;
using i18n::TrNoop;

// Ties a button's name to the untranslated text of its tooltip.
struct ToolTip {
    std::string_view button;
    const char* text;
};

// The names must match the buttons' own names exactly, since ToolTipOf compares them letter by
// letter. A new button needs a row here to get a tooltip.
constexpr ToolTip kToolTips[] = {
    {"CloseBtn", TrNoop("Закрыть")},
    {"StayOnTop", TrNoop("Поверх всех окон")},
    {"MinBtn", TrNoop("Свернуть")},
    {"PlayBtn", TrNoop("Воспроизведение / пауза")},
    {"PrevBtn", TrNoop("Предыдущая композиция")},
    {"NextBtn", TrNoop("Следующая композиция")},
    {"EqBtn", TrNoop("Показать или скрыть плейлист")},
    {"MuteBtn", TrNoop("Выключить / включить звук")},
    {"MenuBtn", TrNoop("Главное меню")},
    {"RepeatBtn", TrNoop("Повтор плейлиста")},
    {"ShuffleBtn", TrNoop("Случайный порядок")},
    {"CapRadioBtn", TrNoop("Радио")},
    {"SleepBtn", TrNoop("Таймер выключения")},
    {"OpenBtn", TrNoop("Открыть файлы")},
    {"StopBtn", TrNoop("Стоп")},
};

} // namespace

// Looks the name up by the entry's position in the main menu, so moving an entry there means
// moving its name here. Position 17 is the last in the table; from 18 on the result is an empty
// name instead of a read past the end.
std::string MainMenuItemName(std::size_t entry) {
    static constexpr std::array<const char*, 18> kNames{"Item1",
                                                        "HelpItem",
                                                        "",
                                                        "OpenFilesItem",
                                                        "OpenFolderItem",
                                                        "",
                                                        "FileInfoItem",
                                                        "SleepItem",
                                                        "EffectsItem",
                                                        "",
                                                        "UtilitiesItem",
                                                        "SettingsItem",
                                                        "PluginsItem",
                                                        "SkinsItem",
                                                        "HotKeysItem",
                                                        "LanguageItem",
                                                        "",
                                                        "Item17"};
    return entry < kNames.size() ? kNames[entry] : "";
}

// Returns a pointer to a constant string, which stays valid for the whole run. An unknown name
// gives an empty text and not null, so the result can go straight to Tr.
const char* ToolTipOf(std::string_view buttonName) {
    for (const ToolTip& tip : kToolTips)
        if (tip.button == buttonName)
            return tip.text;
    return "";
}

// Built anew at each call, so the title and filter names follow a change of language. The owner
// and the starting folder are left for the caller to set.
ui::OpenFileOptions OpenDialogOptions() {
    ui::OpenFileOptions options;
    options.title = Tr("Открыть композицию");
    // No default extension: Qt would append a "*.*" suffix to every name typed without one,
    // so that an existing file without an extension could not be chosen.
    options.filters = {
        {Tr("Все поддерживаемые форматы"),
         "*.mp3;*.wav;*.wma;*.mp2;*.mp1;*.mp4;*.ogg;*.cda;*.umx;*.mod;*.mo3;*.it;*.s3m;*.mtm;"
         "*.mpc;*.mp+;*.mpp;*.aiff;*.aac;*.flac;*.opus;*.oga;*.m4a;*.ape;*.wv;*.tta;*.aif"},
        {"MPEG Audio *.mp1;*.mp2;*.mp3;*.mp4", "*.mp1;*.mp2;*.mp3;*.mp4"},
        {"OGG Vorbis *.ogg", "*.ogg"},
        {"Windows Wave *.wav", "*.wav"},
        {"Windows Media Audio *.wma", "*.wma"},
        {"Apple AIFF *.aif;*.aiff", "*.aif;*.aiff"},
        {"AAC Audio *.aac", "*.aac"},
        {"FLAC *.flac", "*.flac"},
        {"Ogg Opus *.opus;*.oga", "*.opus;*.oga"},
        {"MPEG-4 Audio *.m4a;*.mp4", "*.m4a;*.mp4"},
        {"Monkey's Audio *.ape", "*.ape"},
        {"WavPack *.wv", "*.wv"},
        {"Musepack *.mpc;*.mp+;*.mpp", "*.mpc;*.mp+;*.mpp"},
        {"True Audio *.tta", "*.tta"},
        {Tr("Всё, что открывает аудиобиблиотека"), AudioFilePatterns()},
        {Tr("Все файлы"), "*"},
    };
    return options;
}

} // namespace quib::mainlayout
