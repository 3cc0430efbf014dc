#pragma once

#include "playlist/PlayListModel.h"

#include <functional>
#include <string>
#include <vector>

namespace quib {

// The file a dropped name stands for: a name whose lower-cased extension is
// ".lnk" gives its shortcut's target ("" when it cannot be resolved), any
// other name itself, as dropped.
std::string DroppedFile(const std::string& name);

// Takes in files dropped on a playlist list, in the order the drop lists
// them, at the end of the model's current playlist: each through
// DroppedFile, then as AddTrack would. The files are measured in parallel
// (AddTracks); processMessages runs at most every 50 ms meanwhile so the
// window stays responsive and repaints during long drops. It may run other
// handlers, so the count is read afresh for every file.
void AddDroppedFiles(PlayListModel& model, const std::vector<std::string>& names,
                     const std::function<void()>& processMessages);

} // namespace quib
