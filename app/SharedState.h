#pragma once

#include "playback/PlayerChannel.h"
#include "playlist/PlayListState.h"

#include <string>
#include <vector>

namespace quib {

// The objects that live for the whole run and that both windows use: what the
// playlist window works on, the command line and the one player. The program
// entry owns it and lends it to every window; UI thread only.
struct SharedState : PlayListState {
    std::string configFolder;           // config.ini and the saved playlists; ends in '/'
    std::string userDataFolder;         // the user's own skins and plug-ins; ends in '/'
    std::vector<std::string> arguments; // the command line's arguments 1 .. n
    PlayerChannel player;
};

} // namespace quib
