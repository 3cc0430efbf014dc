/*
 * Runs the tools on the model's current playlist. Both removals share RemoveWhere, which tests the
 * rows in order and passes the matching ones to the model in one call; rereading replaces records
 * in place.
 */
#include "playlist/PlayListTools.h"

#include "playback/StreamAddress.h"
#include "playlist/TrackText.h"

#include <set>
#include <vector>

namespace quib {

namespace {

int RemoveWhere(PlayListModel& model, const std::function<bool(const MusicInfo&)>& goes) {
    // The rows are gathered before any is removed, so no index shifts while the test runs.
    std::vector<int> rows;
    for (int i = 0; i < model.Count(); ++i)
        if (goes(model.CurrentItem(i)))
            rows.push_back(i);
    const int before = model.Count();
    model.RemoveItems(rows);
    return before - model.Count();
}

} // namespace

int RemoveMissingFiles(PlayListModel& model) {
    // Stations and CD tracks are no files: they stay.
    return RemoveWhere(model, [](const MusicInfo& r) {
        return !IsStreamAddress(r.FileName) && !FileExists(r.FileName);
    });
}

int RemoveRepeatedFiles(PlayListModel& model) {
    std::set<std::string> seen;
    // insert gives false for a name already seen: with a, b, a only row 2 goes and the first a
    // stays.
    return RemoveWhere(model,
                       [&seen](const MusicInfo& r) { return !seen.insert(r.FileName).second; });
}

int RereadRows(PlayListModel& model,
               const std::function<std::optional<MusicInfo>(const std::string&)>& measure) {
    const int playlist = model.CurrentPlayList();
    int reread = 0;
    for (int i = 0; i < model.Count(); ++i)
        if (std::optional<MusicInfo> record = measure(model.CurrentItem(i).FileName)) {
            model.ReplaceItem(playlist, i, std::move(*record));
            ++reread;
        }
    return reread;
}

} // namespace quib
