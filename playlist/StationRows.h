#pragma once

#include "playlist/MusicInfo.h"
#include "playlist/PlayListModel.h"

#include <string>

namespace quib {

// Appends a row that was not measured from a file (a station, a CD track) to the current
// playlist, as AddTrack appends a measured one; its index, or -1 when the table is full.
int AppendRecord(PlayListModel& model, const MusicInfo& record);

// A station's row: its address, its name as the title, no time (it is live).
MusicInfo StationRecord(const std::string& url, const std::string& name);

// AppendRecord of StationRecord.
int AppendStationRow(PlayListModel& model, const std::string& url, const std::string& name);

} // namespace quib
