#pragma once

#include <string>

namespace quib {

// Where the user's state lives. Both folders end in '/'.
struct UserFolders {
    // config.ini and the saved playlists: the program folder's data/ when it can be written
    // (the portable layout), else $XDG_CONFIG_HOME/quib/.
    std::string config;
    // The user's own skins and plug-ins: $XDG_DATA_HOME/quib/.
    std::string data;
    // Set when the configuration folder could not be made; config then names it all the same.
    std::string problem;
};

// The environment the choice reads; a null or relative value counts as unset, as the XDG
// base-directory rules say.
struct UserEnvironment {
    const char* xdgConfigHome = nullptr;
    const char* xdgDataHome = nullptr;
    const char* home = nullptr;
};
UserEnvironment ProcessEnvironment();

// Chooses the folders; an XDG configuration folder that is missing is made, 0700 for every
// folder made, since it may hold the user's playlists. $XDG_CONFIG_HOME defaults to
// ~/.config and $XDG_DATA_HOME to ~/.local/share.
UserFolders ChooseUserFolders(const std::string& programFolder, const UserEnvironment& env);

} // namespace quib
