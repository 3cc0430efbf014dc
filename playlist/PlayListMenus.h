#pragma once

#include "playlist/PlayListOptions.h"
#include "skin/controls/SkinPopupMenu.h"

#include <functional>
#include <span>
#include <string>

namespace quib {

// One entry of the playlist window's menus: the component name its click is told apart by,
// and the Russian caption ("-" for a separator), shown through i18n::Tr.
struct PlayListMenuEntry {
    const char* name;
    const char* caption;
};

// The menus of the bottom panel's buttons, in their order.
extern const std::span<const PlayListMenuEntry> kAddMenuEntries;   // AddBtn
extern const std::span<const PlayListMenuEntry> kDelMenuEntries;   // DelBtn
extern const std::span<const PlayListMenuEntry> kSortMenuEntries;  // SortBtn
extern const std::span<const PlayListMenuEntry> kListsMenuEntries; // PlsManBtn
extern const std::span<const PlayListMenuEntry> kMiscMenuEntries;  // MiscBtn
extern const std::span<const PlayListMenuEntry> kOptMenuEntries;   // PlsOptBtn

// Appends the entries to popup, each calling onClick with itself.
void FillPlayListMenu(SkinPopupMenu& popup, std::span<const PlayListMenuEntry> entries,
                      const std::function<void(ui::MenuItem&)>& onClick);
// MenuBtn's menu: every entry of the menus above and the window's own commands (search,
// next and previous playlist), groups apart by separators.
void FillMainPlayListMenu(SkinPopupMenu& popup, const std::function<void(ui::MenuItem&)>& onClick);

// Captions in the current language, with a check mark before the options that are on.
void RefreshPlayListMenu(SkinPopupMenu& popup, const PlayListOptions& options);

} // namespace quib
