/*
 * Adds rows to the current playlist from ready-made records. The record is stored in its slot
 * first, then the model appends the line and the listener is told.
 */
#include "playlist/StationRows.h"

namespace quib {

int AppendRecord(PlayListModel& model, const MusicInfo& record) {
    // Taken before AppendLine, so the old count is the new row's zero-based index.
    const int index = model.Count();
    MusicInfo* slot = model.PlayListData.Slot(model.CurrentPlayList(), index);
    if (!slot)
        return -1;
    *slot = record;
    model.AppendLine();
    if (model.OnTrackAdded)
        model.OnTrackAdded(model.Count());
    return index;
}

MusicInfo StationRecord(const std::string& url, const std::string& name) {
    MusicInfo r;
    r.FileName = url;
    // A station without a name shows its address.
    r.Title = name.empty() ? url : name;
    r.Format = "URL";
    r.ChannelInfo.freq = 44100;
    r.ChannelInfo.chans = 2;
    r.ChannelInfo.flags = QUIB_INFO_LIVE;
    return r;
}

int AppendStationRow(PlayListModel& model, const std::string& url, const std::string& name) {
    return AppendRecord(model, StationRecord(url, name));
}

} // namespace quib
