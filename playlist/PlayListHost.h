#pragma once

#include "platform/gfx/Rect.h"
#include "platform/ui/InputEvents.h"

#include <string>

namespace quib {

// What the playlist window needs of the main window. UI thread only.
class PlayListHost {
public:
    virtual ~PlayListHost() = default;
    // The main window's bounds on the screen: the playlist window docks to its edges.
    virtual gfx::Rect MainWindowBounds() const = 0;
    // The info bar's scroll step, line and second copy's position (the same call as
    // PlayerHost::SetInfoBar).
    virtual void SetInfoBar(int position, const std::string& text, int position2) = 0;
    // Opens and plays a file through the player; the caller has set CurrentTrack to its item.
    virtual bool PlayFile(const std::string& fileName) = 0;
    // Whether the player holds a track not yet played to its end (playing, paused or stopped
    // at its start): play goes on with it rather than starting a row.
    virtual bool TrackGoingOn() const { return false; }
    // The player's keys, which work in both windows: runs the key's command and returns
    // true, or returns false for a key the player leaves alone.
    virtual bool PlayerKey(const ui::KeyEvent&) { return false; }
    // The main window's open dialog for several files and its folder intake: the chosen
    // files are appended to the current playlist.
    virtual void OpenFiles() = 0;
    virtual void OpenFolder() = 0;
    // The main window's file-information window for row `row` of the current playlist (the
    // selected one, MainPlayListLink::SelectedRow).
    virtual void ShowFileInfo(int row) = 0;
};

} // namespace quib
