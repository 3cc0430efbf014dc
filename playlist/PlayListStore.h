#pragma once

#include "playlist/MusicInfo.h"
#include "playlist/NumberStyle.h"
#include "playlist/PlayListModel.h"
#include "playlist/PlayListOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace quib {

// Every playlist of a run as it is kept between runs: one M3U8 file per tab in a folder
// (data/playlists/ beside config.ini), with the rows' measured values on #EXTQUIB lines so
// that they come back without measuring, and an index naming the tabs in order, the current
// tab, CurrentTrack and its playlist.
struct SavedPlayList {
    std::string name;
    std::vector<MusicInfo> records;
};
struct SavedSession {
    std::vector<SavedPlayList> lists;
    int currentList = 0;
    int playingList = 0;
    int currentTrack = 0;
    PlayListOptions options;
};

inline constexpr const char* kSessionIndexFile = "index.ini";

// Writes the session into folder (made when missing), each file replaced whole; files of
// tabs that are gone are removed after the index no longer names them. "" on success, else
// the first failure.
std::string SaveSession(const std::string& folder, const SavedSession& session);

// The saved session, or nothing when the folder holds none or its index cannot be read.
// A list file that is missing or damaged gives an empty tab; indices out of range are
// brought into range.
std::optional<SavedSession> LoadSession(const std::string& folder, const NumberStyle& format);

// The model's playlists under the tabs' names (names[i] for playlist i, "" past the end).
SavedSession SessionOfModel(const PlayListModel& model, const std::vector<std::string>& names);
// Replaces every playlist of the model with the session's, in order, and sets the current
// playlist, the playing one and CurrentTrack. The names are the caller's (the tabs').
void RestoreSession(PlayListModel& model, SavedSession session);

} // namespace quib
