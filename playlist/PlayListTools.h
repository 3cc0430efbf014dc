#pragma once

#include "playlist/PlayListModel.h"

#include <functional>
#include <optional>
#include <string>

namespace quib {

// The playlist tools of the main menu's "Утилиты", on the model's current playlist. Rows go
// through the model's own removal, so CurrentTrack keeps naming its row (see RemoveItems).
// Each returns how many rows went (or were read again).

// Removes the rows whose file no longer exists.
int RemoveMissingFiles(PlayListModel& model);
// Removes every row whose file an earlier row already names.
int RemoveRepeatedFiles(PlayListModel& model);
// Measures every row's file again through measure (the intake's measuring step in the
// program) and replaces its record; a row that no longer measures keeps its old record.
int RereadRows(PlayListModel& model,
               const std::function<std::optional<MusicInfo>(const std::string&)>& measure);

} // namespace quib
