#pragma once

#include "platform/gfx/Bitmap.h"
#include "vis/VisAudio.h"
#include "vis/VisLibrary.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quib {

// What the main window needs for one plug-in's item of its visualisation menu.
struct VisMenuEntry {
    int PluginNumber = 0;      // from 1, in load order
    std::string Caption;       // the plug-in's GetName
    std::string ComponentName; // "PlgVis" + PluginNumber
    std::string Path;          // the library file
};

// What the host reads from and does to the rest of the main window.
struct VisHostHooks {
    // The player's current stream (PlayerChannel's Channel), 0 when there is none.
    std::function<std::uint32_t()> channel;
    // One scroll step of the main window's info bar: Position = Position + 1. It comes after
    // the tick's frame is drawn into the box.
    std::function<void()> advanceInfoBar;
    // ActiveVis was set (a menu click, the switch off, the stored choice); the main window
    // lets its 20 ms timer rest while no plug-in is chosen.
    std::function<void()> activeVisChanged;
};

enum class VisTick {
    ShowedBackground, // nothing plays: the box shows VisBackground
    KeptPicture,      // no plug-in draws: the box keeps what it showed
    DrewFrame,        // the active plug-in drew into the box
};

// ModeVis from the configuration as ActiveVis: -1 for a negative value, otherwise the value
// clamped to the number of loaded plug-ins.
int ActiveVisFromModeVis(int stored, int pluginCount);

// The visualisation host the main window owns: loads the plug-ins of the program folder's
// Vis/, remembers which one draws, and feeds it every 20 ms. UI thread only.
class VisHost {
public:
    static constexpr int kPluginWidth = 107;
    static constexpr int kPluginHeight = 37;

    VisHost(VisAudio& audio, VisHostHooks hooks);

    // The box's background and every render call's Background; an unreadable file leaves it
    // empty (0 x 0).
    void LoadVisBackground(const std::string& path);
    void SetVisBackground(gfx::Bitmap background) { visBackground_ = std::move(background); }
    const gfx::Bitmap& VisBackground() const { return visBackground_; }

    // Loads every "*.so" of programFolder + "Vis/" in name order, initialises each with
    // 107 x 37 and lists it. Throws VisPluginError for a file that does not load or lacks
    // the entry point; the program then ends. No folder or no match: no plug-ins.
    void LoadVisPlugins(const std::string& programFolder);
    // Then the user's own plug-ins, in userFolder + "Vis/", numbered after the program's. A
    // user's file that does not load is left out, its reason in the list returned, so a
    // broken download does not stop the player.
    std::vector<std::string> LoadUserVisPlugins(const std::string& userFolder);
    const std::vector<VisMenuEntry>& VisMenuEntries() const { return visMenuEntries_; }
    int PluginCount() const { return static_cast<int>(visLibraries_.size()); }

    static constexpr int kOff = -1;

    // The click on a plug-in's menu item, with that item's FPluginNumber.
    void VisMenuClick(int pluginNumber) { SetActiveVis(pluginNumber); }
    // The menu's "off" entry: no plug-in draws and the box shows its background.
    void SwitchOff() { SetActiveVis(kOff); }
    // The plug-in that draws: its number, or -1 (kOff) for none, the box then showing its
    // background. 0, or a number beyond the loaded plug-ins, names none either and draws
    // nothing, the box keeping its picture.
    int ActiveVis() const { return activeVis_; }
    // The stored ModeVis as ActiveVis; after LoadVisPlugins, whose count clamps it.
    void LoadModeVis(int stored) { SetActiveVis(ActiveVisFromModeVis(stored, PluginCount())); }
    int SaveModeVis() const { return activeVis_; }

    // The 20 ms tick, drawing on the visualisation box's surface. Allocates nothing.
    VisTick RunVisTick(gfx::Bitmap& box);

private:
    void SetActiveVis(int number);
    VisLibrary::QueryAddon ActiveEntry() const;
    void AddPlugin(const std::string& path);

    VisAudio& audio_;
    VisHostHooks hooks_;
    std::vector<VisLibrary> visLibraries_;
    std::vector<VisMenuEntry> visMenuEntries_;
    gfx::Bitmap visBackground_;
    int activeVis_ = -1;
};

} // namespace quib
