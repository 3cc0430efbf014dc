#pragma once

#include "playlist/PlayListModel.h"
#include "skin/controls/SkinMenu.h"

#include <string>

namespace quib {

// The objects of the whole run that the playlist window works on: the program folder its
// skin comes from, the playlist table with the current item and the modes, and the menu
// painter its menus share. UI thread only.
struct PlayListState {
    std::string programFolder; // ends in '/'
    std::string skinFolder;    // ends in '/'; empty: programFolder + "Skins/MainSkin/"
    std::string SkinFolder() const {
        return skinFolder.empty() ? programFolder + "Skins/MainSkin/" : skinFolder;
    }
    // The configuration's folder (where config.ini is), ending in '/': the playlists are kept
    // in its playlists/ folder. "" keeps nothing.
    std::string dataFolder;
    // Started with --fresh: no saved playlists are read, and none are written.
    bool fresh = false;
    PlayListModel model;
    SkinMenu menuPainter;
};

} // namespace quib
