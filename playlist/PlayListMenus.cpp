/*
 * Holds the playlist window's menus as constant tables and builds popup menus from them. Filling a
 * popup gives each item its table name, and that name later ties the item back to its entry when
 * RefreshPlayListMenu rewrites the captions. Filling adds no check marks, so a menu with options
 * needs a refresh before it shows their state.
 */
#include "playlist/PlayListMenus.h"

#include "platform/i18n/Tr.h"
#include "skin/controls/SkinMenuItem.h"

#include <array>
#include <cstring>

namespace quib {

namespace {

using i18n::TrNoop;

// The tables keep the untranslated captions. Tr runs when a menu is filled or refreshed, so a
// change of language leaves the tables alone.
constexpr PlayListMenuEntry kAdd[] = {
    {"AddMenu0", TrNoop("Файлы")},
    {"AddMenu1", TrNoop("Папку")},
    {"AddMenu2", TrNoop("Плейлист")},
    {"AddMenu3", TrNoop("Диск")},
};
constexpr PlayListMenuEntry kDel[] = {
    {"DelSelected", TrNoop("Удалить выбранные")},
    {"KeepSelected", TrNoop("Оставить выбранные")},
    {"DelMissing", TrNoop("Удалить отсутствующие файлы")},
    {"DelRepeats", TrNoop("Удалить повторы")},
    {"ClearPls", TrNoop("Очистить плейлист")},
};
constexpr PlayListMenuEntry kSort[] = {
    {"SortTitle", TrNoop("По названию")},
    {"SortArtist", TrNoop("По исполнителю")},
    {"SortAlbum", TrNoop("По альбому")},
    {"SortFileName", TrNoop("По имени файла")},
    {"SortPath", TrNoop("По пути")},
    {"SortDuration", TrNoop("По длительности")},
    {"SortModified", TrNoop("По дате изменения")},
    {"SortSep", "-"},
    {"SortReverse", TrNoop("В обратном порядке")},
    {"SortShuffle", TrNoop("Перемешать")},
};
constexpr PlayListMenuEntry kLists[] = {
    {"NewPls", TrNoop("Новый плейлист")},          {"RenamePls", TrNoop("Переименовать")},
    {"ClosePls", TrNoop("Закрыть плейлист")},      {"ListsSep", "-"},
    {"SaveM3u8", TrNoop("Сохранить как M3U8...")}, {"SavePls", TrNoop("Сохранить как PLS...")},
    {"SaveXspf", TrNoop("Сохранить как XSPF...")}, {"LoadPls", TrNoop("Загрузить плейлист...")},
};
constexpr PlayListMenuEntry kMisc[] = {
    {"FileInfo", TrNoop("Информация о файле")},
    {"OpenFolder", TrNoop("Открыть папку файла")},
    {"CopyPaths", TrNoop("Копировать пути")},
};
// Checked compares these names as text, so an option renamed here has to be renamed there too.
constexpr PlayListMenuEntry kOpt[] = {
    {"FontSmall", TrNoop("Мелкий шрифт")},   {"FontNormal", TrNoop("Обычный шрифт")},
    {"FontLarge", TrNoop("Крупный шрифт")},  {"OptSep", "-"},
    {"SecondLine", TrNoop("Вторая строка")}, {"ShowTotal", TrNoop("Оставшееся время списка")},
};
// This group has no span of its own in the header; it reaches a popup through kAllMenus.
constexpr PlayListMenuEntry kWindow[] = {
    {"QuickSearch", TrNoop("Быстрый поиск")},
    {"NextPls", TrNoop("Следующий плейлист")},
    {"PrevPls", TrNoop("Предыдущий плейлист")},
};

// Sets the order of the groups in the main menu and is also what EntryNamed searches: captions of
// a table left out here would not be refreshed.
constexpr std::array<std::span<const PlayListMenuEntry>, 7> kAllMenus = {
    kAdd, kDel, kSort, kLists, kMisc, kOpt, kWindow};

// Returns the first match, so names have to be unique across all the tables. Null means the item
// did not come from them.
const PlayListMenuEntry* EntryNamed(const std::string& name) {
    for (std::span<const PlayListMenuEntry> menu : kAllMenus)
        for (const PlayListMenuEntry& e : menu)
            if (name == e.name)
                return &e;
    return nullptr;
}

// False for a name that is not an option. With the large font and the second line on, FontLarge
// and SecondLine are the ones marked.
bool Checked(const std::string& name, const PlayListOptions& o) {
    using Size = PlayListOptions::FontSize;
    return (name == "FontSmall" && o.fontSize == Size::Small) ||
           (name == "FontNormal" && o.fontSize == Size::Normal) ||
           (name == "FontLarge" && o.fontSize == Size::Large) ||
           (name == "SecondLine" && o.secondLine) || (name == "ShowTotal" && o.showTotal);
}

} // namespace

// The header's extern declarations give these constants external linkage; a const at namespace
// scope would otherwise be private to this file.
const std::span<const PlayListMenuEntry> kAddMenuEntries = kAdd;
const std::span<const PlayListMenuEntry> kDelMenuEntries = kDel;
const std::span<const PlayListMenuEntry> kSortMenuEntries = kSort;
const std::span<const PlayListMenuEntry> kListsMenuEntries = kLists;
const std::span<const PlayListMenuEntry> kMiscMenuEntries = kMisc;
const std::span<const PlayListMenuEntry> kOptMenuEntries = kOpt;

void FillPlayListMenu(SkinPopupMenu& popup, std::span<const PlayListMenuEntry> entries,
                      const std::function<void(ui::MenuItem&)>& onClick) {
    for (const PlayListMenuEntry& e : entries) {
        // strcmp compares the characters, as the captions are plain pointers. A separator's "-"
        // goes in without passing through Tr.
        auto item = std::make_unique<SkinMenuItem>(
            std::strcmp(e.caption, "-") == 0 ? std::string("-") : std::string(i18n::Tr(e.caption)));
        item->SetName(e.name);
        item->OnClick = onClick;
        popup.Add(std::move(item));
    }
}

void FillMainPlayListMenu(SkinPopupMenu& popup, const std::function<void(ui::MenuItem&)>& onClick) {
    bool first = true;
    for (std::span<const PlayListMenuEntry> menu : kAllMenus) {
        // Added before every group but the first, so the menu does not open with a separator:
        // seven groups get six, besides those inside the tables.
        if (!first)
            popup.Add("-");
        first = false;
        FillPlayListMenu(popup, menu, onClick);
    }
}

void RefreshPlayListMenu(SkinPopupMenu& popup, const PlayListOptions& options) {
    for (const auto& item : popup.Items()) {
        const PlayListMenuEntry* e = EntryNamed(item->Name());
        // Separators from the tables have names too, so "SortSep" would be found; the second test
        // keeps its caption as it is.
        if (!e || item->IsSeparator())
            continue;
        // Built from the table's caption, not the item's present one, so check marks do not pile
        // up and the text follows the current language.
        item->SetCaption(std::string(Checked(item->Name(), options) ? "✓ " : "") +
                         i18n::Tr(e->caption));
    }
}

} // namespace quib
