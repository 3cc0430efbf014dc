#include "playlist/PlayListTools.h"

#include "playback/StreamAddress.h"
#include "playlist/TrackText.h"

#include <set>
#include <vector>

namespace quib {

namespace {

int RemoveWhere(TPlayListModel& model, const std::function<bool(const TMusicInfo&)>& goes) {
    std::vector<int> rows;
    for (int i = 0; i < model.Count(); ++i)
        if (goes(model.CurrentItem(i)))
            rows.push_back(i);
    const int before = model.Count();
    model.RemoveItems(rows);
    return before - model.Count();
}

} // namespace

int RemoveMissingFiles(TPlayListModel& model) {
    // Stations and CD tracks are no files: they stay.
    return RemoveWhere(model, [](const TMusicInfo& r) {
        return !IsStreamAddress(r.FileName) && !FileExists(r.FileName);
    });
}

int RemoveRepeatedFiles(TPlayListModel& model) {
    std::set<std::string> seen;
    return RemoveWhere(model,
                       [&seen](const TMusicInfo& r) { return !seen.insert(r.FileName).second; });
}

int RereadRows(TPlayListModel& model,
               const std::function<std::optional<TMusicInfo>(const std::string&)>& measure) {
    const int playlist = model.CurrentPlayList();
    int reread = 0;
    for (int i = 0; i < model.Count(); ++i)
        if (std::optional<TMusicInfo> record = measure(model.CurrentItem(i).FileName)) {
            model.ReplaceItem(playlist, i, std::move(*record));
            ++reread;
        }
    return reread;
}

} // namespace quib
