#pragma once

#include "playlist/PlayListModel.h"

#include <functional>
#include <string>
#include <vector>

namespace quib {

// Takes in files dropped on a playlist list, in the order the drop lists
// them: a name whose lower-cased extension is ".lnk" adds its shortcut's
// target, any other name is added as dropped. processMessages runs after each
// file so the window stays responsive during long drops; it may run other
// handlers, so the count is read afresh for every file.
void DropFiles(const std::vector<std::string>& names,
               const std::function<void(const std::string& file)>& add,
               const std::function<void()>& processMessages);

// DropFiles into the model's current playlist through AddTrack.
void WMDropFiles(TPlayListModel& model, const std::vector<std::string>& names,
                 const std::function<void()>& processMessages);

} // namespace quib
