#pragma once

#include "playlist/PlayListModel.h"
#include "skin/QuibEffectMenu.h"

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
    TPlayListModel model;
    TQuibEffectMenu menuPainter;
};

} // namespace quib
