#pragma once

#include "app/RadioStations.h"
#include "platform/gfx/Rect.h"

#include <functional>
#include <memory>

namespace quib {

class SkinMenu;
class SkinPopupMenu;

// The menu of the radio button: the stations of the list, "Добавить станцию…",
// "Открыть адрес…" and the last addresses played. Built anew from the files each time it
// opens, so that a list edited by hand shows at once. UI thread only.
class RadioMenu {
public:
    struct Actions {
        std::function<void(const RadioStation&)> play;
        std::function<void()> addStation;
        std::function<void()> openAddress;
    };

    RadioMenu(const RadioStations& stations, SkinMenu& painter, Actions actions);
    ~RadioMenu();

    // Rebuilds the entries and opens the menu at the screen point; returns when it closed
    // (after the chosen entry ran).
    void Popup(gfx::Point at);
    // The entries as the next Popup would show them (for tests and for Popup).
    SkinPopupMenu& Rebuild();

private:
    const RadioStations& stations_;
    SkinMenu& painter_;
    Actions actions_;
    std::unique_ptr<SkinPopupMenu> menu_;
};

} // namespace quib
