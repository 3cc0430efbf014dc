/*
 * Builds the radio button's popup from the station files and opens it. Rebuild reads both lists,
 * makes the items, attaches the painter and only then replaces the menu held in menu_. The click
 * handlers capture `this`, so the RadioMenu has to outlive any use of its menu.
 */
#include "app/RadioMenu.h"

#include "platform/i18n/Tr.h"
#include "skin/controls/SkinMenu.h"
#include "skin/controls/SkinMenuItem.h"
#include "skin/controls/SkinPopupMenu.h"

namespace quib {

using i18n::TrNoop;

RadioMenu::RadioMenu(const RadioStations& stations, SkinMenu& painter, Actions actions)
    : stations_(stations)
    , painter_(painter)
    , actions_(std::move(actions)) {}

// Defined here because unique_ptr needs the complete SkinPopupMenu to delete it, and the header
// only declares that class.
RadioMenu::~RadioMenu() = default;

SkinPopupMenu& RadioMenu::Rebuild() {
    auto menu = std::make_unique<SkinPopupMenu>();
    // An empty `run` makes a disabled item, as for the separators and "Нет станций".
    const auto add = [&menu](std::string name, std::string caption, std::function<void()> run) {
        auto item = std::make_unique<SkinMenuItem>(std::move(caption));
        item->SetName(std::move(name));
        if (run)
            item->OnClick = [run = std::move(run)](ui::MenuItem&) { run(); };
        else
            item->SetEnabled(false);
        menu->Add(std::move(item));
    };
    const std::vector<RadioStation> stations = stations_.Stations();
    // Each handler keeps its own copy of the station, since the local vector is gone by the time
    // of a click.
    for (std::size_t i = 0; i < stations.size(); ++i)
        add("RadioStation" + std::to_string(i), stations[i].name,
            [this, station = stations[i]] { actions_.play(station); });
    if (stations.empty())
        add("RadioNoStations", TrNoop("Нет станций"), {});
    add("", "-", {});
    add("RadioAddStation", TrNoop("Добавить станцию…"), [this] { actions_.addStation(); });
    add("RadioOpenAddress", TrNoop("Открыть адрес…"), [this] { actions_.openAddress(); });
    const std::vector<std::string> recent = stations_.Recent();
    if (!recent.empty())
        add("", "-", {});
    for (std::size_t i = 0; i < recent.size(); ++i)
        add("RadioRecent" + std::to_string(i), recent[i], [this, url = recent[i]] {
            actions_.play({url, url});
        });
    painter_.Attach(menu.get(), nullptr);
    // Destroys the previous menu, so a reference from an earlier Rebuild is no longer valid.
    menu_ = std::move(menu);
    return *menu_;
}

void RadioMenu::Popup(gfx::Point at) {
    Rebuild().Popup(at);
}

} // namespace quib
