/*
 * Keeps two parallel stores for each playlist: the records in PlayListData and the row titles in
 * lines_. The number of titles is the number of rows; a list may hold surplus records after
 * ClearLines, which AppendLine reuses and LiveRecords cuts off before an edit. Edits change both
 * stores together. Removing and reordering also adjust CurrentTrack and PlayingPlayList, so that
 * they still fit the rows and lists that remain.
 */
#include "playlist/PlayListModel.h"

#include <algorithm>

namespace quib {

// One list exists from the start and RemovePlayList refuses to take the last, so there is a list
// for current_ to name.
PlayListModel::PlayListModel() {
    AddPlayList();
}

// Both stores grow together. The new list does not become the current one; the caller gets its
// index for that.
int PlayListModel::AddPlayList() {
    PlayListData.AddPlayList();
    lines_.emplace_back();
    return PlayListCount() - 1;
}

// A bad index is ignored, because other methods use current_ to index lines_ without a check.
void PlayListModel::SetCurrentPlayList(int playlist) {
    if (playlist >= 0 && playlist < PlayListCount())
        current_ = playlist;
}

int PlayListModel::Count(int playlist) const {
    return static_cast<int>(Lines(playlist).size());
}

// An unknown list reads as empty, which also makes Count return 0 for it.
const std::vector<std::string>& PlayListModel::Lines(int playlist) const {
    static const std::vector<std::string> kNoLines;
    if (playlist < 0 || playlist >= PlayListCount())
        return kNoLines;
    return lines_[static_cast<std::size_t>(playlist)];
}

void PlayListModel::AppendLine() {
    auto& lines = lines_[static_cast<std::size_t>(current_)];
    // Lines only grow here, so the row holds at least as many records as
    // there are lines and record N is either there or the next one.
    const MusicInfo* record = PlayListData.Slot(current_, static_cast<int>(lines.size()));
    lines.push_back(record->Title);
}

// Only the titles go. The records stay, so AppendLine calls can bring the same rows back one by
// one, starting from record 0.
void PlayListModel::ClearLines() {
    lines_[static_cast<std::size_t>(current_)].clear();
}

void PlayListModel::MoveItem(int from, int to) {
    // The records move only when the titles did, which keeps the two in step. CurrentTrack keeps
    // its number.
    if (MoveElement(lines_[static_cast<std::size_t>(current_)], from, to))
        PlayListData.Move(current_, from, to);
}

// Cuts the records to the number of titles, so that row N is record N and a push lands on the next
// row. The index has to be valid.
std::vector<MusicInfo>& PlayListModel::LiveRecords(int playlist) {
    std::vector<MusicInfo>& records = *PlayListData.Records(playlist);
    const std::size_t count = lines_[static_cast<std::size_t>(playlist)].size();
    if (records.size() > count)
        records.resize(count);
    return records;
}

void PlayListModel::AppendItem(MusicInfo record) {
    // Trimmed before the title is added: with 3 records left by ClearLines this leaves none and
    // the new one becomes record 0. The other way round, old record 0 would survive and pair with
    // the new title.
    std::vector<MusicInfo>& records = LiveRecords(current_);
    lines_[static_cast<std::size_t>(current_)].push_back(record.Title);
    records.push_back(std::move(record));
}

void PlayListModel::ReplaceItem(int playlist, int item, MusicInfo record) {
    // Covers a bad playlist as well, since its count is 0.
    if (item < 0 || item >= Count(playlist))
        return;
    // The title is copied before the record is moved from.
    lines_[static_cast<std::size_t>(playlist)][static_cast<std::size_t>(item)] = record.Title;
    LiveRecords(playlist)[static_cast<std::size_t>(item)] = std::move(record);
}

void PlayListModel::RemoveItems(std::vector<int> rows) {
    const int count = Count();
    // Bad rows and repeats are dropped and the rest sorted; the binary search for CurrentTrack
    // below relies on that.
    std::erase_if(rows, [count](int row) { return row < 0 || row >= count; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        return;
    std::vector<MusicInfo>& records = LiveRecords(current_);
    std::vector<std::string>& lines = lines_[static_cast<std::size_t>(current_)];
    std::vector<bool> removed(static_cast<std::size_t>(count), false);
    for (int row : rows)
        removed[static_cast<std::size_t>(row)] = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < removed.size(); ++i) {
        if (removed[i])
            continue;
        // Skips moving an element onto itself, which could lose its contents.
        if (kept != i) {
            records[kept] = std::move(records[i]);
            lines[kept] = std::move(lines[i]);
        }
        ++kept;
    }
    records.resize(kept);
    lines.resize(kept);

    if (current_ != PlayingPlayList)
        return;
    // Counts the removed rows above the track. Removing rows 1 and 3 turns track 4 into 2. Track 3
    // also becomes 2, the row that followed it, and is flagged as gone.
    const auto below = std::lower_bound(rows.begin(), rows.end(), CurrentTrack);
    if (below != rows.end() && *below == CurrentTrack)
        CurrentTrackGone = true;
    CurrentTrack -= static_cast<std::int32_t>(below - rows.begin());
}

// Gathers the rows into one block at row `to` and returns the block's new first row, or -1 when
// nothing can move.
int PlayListModel::MoveItems(std::vector<int> rows, int to) {
    const int count = Count();
    std::erase_if(rows, [count](int row) { return row < 0 || row >= count; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty() || to < 0 || to >= count)
        return -1;
    std::vector<bool> inBlock(static_cast<std::size_t>(count), false);
    for (int row : rows)
        inBlock[static_cast<std::size_t>(row)] = true;
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        if (!inBlock[static_cast<std::size_t>(i)])
            order.push_back(i);
    // Moving down puts the block after the target, moving up before it. Of 5 rows, moving 1 and 2
    // to 3 gives 0 3 1 2 4 and returns 2; moving 3 to 1 gives 0 3 1 2 4 and returns 1.
    const bool after = to > rows.front() && !inBlock[static_cast<std::size_t>(to)];
    int at = static_cast<int>(std::lower_bound(order.begin(), order.end(), to) - order.begin());
    if (after)
        ++at;
    order.insert(order.begin() + at, rows.begin(), rows.end());

    // Reorder makes CurrentTrack follow its row; a move keeps the number instead, as MoveItem
    // does.
    const std::int32_t track = CurrentTrack;
    const bool gone = CurrentTrackGone;
    Reorder(order);
    CurrentTrack = track;
    CurrentTrackGone = gone;
    return at;
}

// order[i] is the old row that goes to row i: with {2, 0, 1}, track 2 becomes 0. Anything but a
// full permutation changes nothing.
void PlayListModel::Reorder(const std::vector<int>& order) {
    const int count = Count();
    if (static_cast<int>(order.size()) != count)
        return;
    // Checked in full before the first move, since a repeated row would read a record already
    // moved away.
    std::vector<bool> seen(static_cast<std::size_t>(count), false);
    for (int from : order) {
        if (from < 0 || from >= count || seen[static_cast<std::size_t>(from)])
            return;
        seen[static_cast<std::size_t>(from)] = true;
    }
    std::vector<MusicInfo>& records = LiveRecords(current_);
    std::vector<std::string>& lines = lines_[static_cast<std::size_t>(current_)];
    std::vector<MusicInfo> newRecords;
    std::vector<std::string> newLines;
    newRecords.reserve(records.size());
    newLines.reserve(lines.size());
    int newTrack = CurrentTrack;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto from = static_cast<std::size_t>(order[i]);
        newRecords.push_back(std::move(records[from]));
        newLines.push_back(std::move(lines[from]));
        if (order[i] == CurrentTrack)
            newTrack = static_cast<int>(i);
    }
    records = std::move(newRecords);
    lines = std::move(newLines);
    if (current_ == PlayingPlayList)
        CurrentTrack = newTrack;
}

void PlayListModel::RemovePlayList(int playlist) {
    if (PlayListCount() <= 1 || playlist < 0 || playlist >= PlayListCount())
        return;
    PlayListData.RemovePlayList(playlist);
    lines_.erase(lines_.begin() + playlist);
    // Runs after the removal, so PlayListCount is the new count. Removing list 1 of 3 turns index
    // 2 into 1 and leaves 1 on the next list; removing list 2 turns index 2 into 1.
    auto follow = [this, playlist](int& index) {
        if (index > playlist || index >= PlayListCount())
            --index;
    };
    // Compared before follow changes the index, or a neighbouring list could be taken for the
    // removed one.
    if (PlayingPlayList == playlist) {
        CurrentTrackGone = true;
        CurrentTrack = 0;
    }
    follow(PlayingPlayList);
    follow(current_);
}

} // namespace quib
