#pragma once

#include "playlist/NumberStyle.h"
#include "playlist/PlayListTable.h"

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
class PlayListModel {
public:
    PlayListModel(); // one empty playlist

    PlayListTable PlayListData;
    std::int32_t CurrentTrack = 0;
    bool RepeatOn = false;
    bool ShuffleOn = false;
    NumberStyle NumberFormat = NumberStyle::FromUserLocale();
    // The playlist whose row CurrentTrack is: the one it was played from.
    int PlayingPlayList = 0;
    // The playing row was removed: the sound goes on, CurrentTrack names the row that followed
    // it, and no row shows the playing look until the next advance takes that row.
    bool CurrentTrackGone = false;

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
    const MusicInfo& CurrentItem(int item) const { return PlayListData[current_][item]; }

    // Item CurrentTrack of the playing playlist (a zeroed record past its end).
    const MusicInfo& PlayingItem() const { return PlayListData[PlayingPlayList][CurrentTrack]; }

    // Appends to the current list the Title of record N of the current
    // playlist, N being the count before the call.
    void AppendLine();
    // Empties the current list; the records stay (and are stale).
    void ClearLines();
    // Moves line and record from to position to of the current playlist.
    void MoveItem(int from, int to);

    // Appends record as the current playlist's last item, its Title as the line.
    void AppendItem(MusicInfo record);
    // Replaces record `item` of `playlist` and its line with record (a file measured again).
    void ReplaceItem(int playlist, int item, MusicInfo record);
    // Removes the given rows of the current playlist (any order; duplicates and rows outside
    // the list are ignored). On the playing playlist CurrentTrack keeps naming its row; when
    // that row goes, it names the row that followed and CurrentTrackGone is set.
    void RemoveItems(std::vector<int> rows);
    // Moves the given rows of the current playlist as one block, in their order, to the place
    // of row `to`: after it when it lies below the block's first row, else before it. Returns
    // the block's new first row, or -1 when nothing moved. CurrentTrack is not changed, as
    // with a single row's move.
    int MoveItems(std::vector<int> rows, int to);
    // Puts the current playlist in a new order: order[i] is the old index of new row i, a
    // permutation of 0 .. Count() - 1 (anything else is ignored). CurrentTrack follows its row.
    void Reorder(const std::vector<int>& order);
    // Removes a whole playlist; the last one stays. The current and the playing playlist keep
    // naming theirs, or move to a neighbour when it was the one removed.
    void RemovePlayList(int playlist);

private:
    // Cuts the stale records past the lines, so that edits keep record i beside line i.
    std::vector<MusicInfo>& LiveRecords(int playlist);

    std::vector<std::vector<std::string>> lines_;
    int current_ = 0;
};

} // namespace quib
