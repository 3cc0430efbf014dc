#pragma once

#include "playlist/NumberFormat.h"
#include "playlist/PlayListData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quib {

// Every playlist of the running program: the records, the display lines of
// each playlist's list, the current playlist (the selected tab), the current
// item and the two modes. The main window owns one and lends it out.
//
// Line i of a playlist is the Title of its record i when that record was
// added; the line count is the playlist's item count N, and records at N and
// above are stale. The operations here keep line i and record i describing
// the same file.
class TPlayListModel {
public:
    TPlayListModel(); // one empty playlist

    TPlayListData PlayListData;
    std::int32_t CurrentTrack = 0;
    bool RepeatOn = false;
    bool ShuffleOn = false;
    TNumberFormat NumberFormat = TNumberFormat::FromUserLocale();

    // Called after AddTrack appended a line, with the new count; the playlist
    // window updates its scroll bar from it (see ScrollBarMax).
    std::function<void(int count)> OnTrackAdded;

    int AddPlayList(); // a new empty playlist; returns its index
    int PlayListCount() const { return PlayListData.PlayListCount(); }
    int CurrentPlayList() const { return current_; }
    void SetCurrentPlayList(int playlist); // ignored outside 0 .. count - 1

    int Count() const { return Count(current_); }
    int Count(int playlist) const;
    const std::vector<std::string>& Lines(int playlist) const;
    const TMusicInfo& CurrentItem(int item) const { return PlayListData[current_][item]; }

    // Appends to the current list the Title of record N of the current
    // playlist, N being the count before the call.
    void AppendLine();
    // Empties the current list; the records stay (and are stale).
    void ClearLines();
    // Moves line and record from to position to of the current playlist.
    void MoveItem(int from, int to);

private:
    std::vector<std::vector<std::string>> lines_;
    int current_ = 0;
};

} // namespace quib
