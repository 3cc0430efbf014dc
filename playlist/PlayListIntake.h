#pragma once

#include "playlist/PlayListModel.h"

#include <functional>
#include <string>

namespace quib {

// Appends the entries of the playlist file at path to the current playlist, in its order:
// an entry naming an existing file is measured through AddTrack, any other (missing, a URL,
// a file the library cannot open) is listed greyed from the file's title and length.
// processMessages runs after each entry. Returns the number of rows appended, or -1 when the
// file cannot be read as a playlist.
int AppendPlayListFile(PlayListModel& model, const std::string& path,
                       const std::function<void()>& processMessages);

} // namespace quib
