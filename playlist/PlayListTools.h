#pragma once

#include "playlist/PlayListModel.h"

#include <functional>
#include <string>

namespace quib {

// The playlist tools of the main menu's "Утилиты", on the model's current playlist. Each
// keeps CurrentTrack on the file it named when that file stays, and returns how many rows
// went (or were read again).

// Removes the rows whose file no longer exists.
int RemoveMissingFiles(TPlayListModel& model);
// Removes every row whose file an earlier row already names.
int RemoveRepeatedFiles(TPlayListModel& model);
// Measures every row again through add (the playlist's intake: AddTrack(model, file, index)
// in the program); a row that no longer measures keeps its old record. Lets no messages run,
// so that nothing else changes the list while its lines are rebuilt.
int RereadRows(TPlayListModel& model,
               const std::function<void(TPlayListModel&, const std::string&, int)>& add);

} // namespace quib
