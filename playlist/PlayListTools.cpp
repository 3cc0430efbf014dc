#include "playlist/PlayListTools.h"

#include "playlist/TrackText.h"

#include <set>
#include <vector>

namespace quib {

namespace {

// The current playlist becomes the kept records in their order; CurrentTrack follows its
// file when that is kept.
int KeepOnly(TPlayListModel& model, const std::vector<bool>& keep) {
    const int playlist = model.CurrentPlayList();
    const int count = model.Count();
    std::vector<TMusicInfo> kept;
    int newCurrent = -1;
    for (int i = 0; i < count; ++i) {
        if (!keep[static_cast<std::size_t>(i)])
            continue;
        if (i == model.CurrentTrack)
            newCurrent = static_cast<int>(kept.size());
        kept.push_back(model.PlayListData[playlist][i]);
    }
    model.ClearLines();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        *model.PlayListData.Slot(playlist, static_cast<int>(i)) = kept[i];
        model.AppendLine();
    }
    if (newCurrent >= 0)
        model.CurrentTrack = newCurrent;
    else if (model.CurrentTrack >= model.Count())
        model.CurrentTrack = 0;
    return count - model.Count();
}

} // namespace

int RemoveMissingFiles(TPlayListModel& model) {
    std::vector<bool> keep;
    for (int i = 0; i < model.Count(); ++i)
        keep.push_back(FileExists(model.CurrentItem(i).FileName));
    return KeepOnly(model, keep);
}

int RemoveRepeatedFiles(TPlayListModel& model) {
    std::vector<bool> keep;
    std::set<std::string> seen;
    for (int i = 0; i < model.Count(); ++i)
        keep.push_back(seen.insert(model.CurrentItem(i).FileName).second);
    return KeepOnly(model, keep);
}

int RereadRows(TPlayListModel& model,
               const std::function<void(TPlayListModel&, const std::string&, int)>& add) {
    const int playlist = model.CurrentPlayList();
    std::vector<TMusicInfo> old;
    for (int i = 0; i < model.Count(); ++i)
        old.push_back(model.CurrentItem(i));
    model.ClearLines();
    int reread = 0;
    for (std::size_t i = 0; i < old.size(); ++i) {
        const int index = static_cast<int>(i);
        add(model, old[i].FileName, index);
        if (model.Count() == index) {
            *model.PlayListData.Slot(playlist, index) = old[i];
            model.AppendLine();
        } else {
            ++reread;
        }
    }
    return reread;
}

} // namespace quib
