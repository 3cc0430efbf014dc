#pragma once

#include "playback/Player.h"
#include "playlist/PlayListModel.h"
#include "skin/QuibEffectMenu.h"

#include <string>
#include <vector>

namespace quib {

// The objects that live for the whole run and that both windows use: the
// playlist table with the current item and the modes, the one player, and
// the menu painter the playlist window's menus share. The program entry owns
// it and lends it to every window; UI thread only.
struct SharedState {
    std::string programFolder;          // ends in '/'
    std::vector<std::string> arguments; // the command line's arguments 1 .. n
    TPlayListModel model;
    TPlayer player;
    TQuibEffectMenu menuPainter;
};

} // namespace quib
