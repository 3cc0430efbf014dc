/*
 * Keeps every access to the records inside the table: an index out of range gives the shared empty
 * record, a nullptr or no change. The views and pointers handed out refer into rows_, so adding or
 * removing a playlist or record can leave them dangling.
 */
#include "playlist/PlayListTable.h"

namespace quib {

namespace {
const MusicInfo kEmptyRecord{};
}

const MusicInfo& PlayListTable::RowView::operator[](int item) const {
    if (!items_ || item < 0 || item >= Size())
        return kEmptyRecord;
    return (*items_)[static_cast<std::size_t>(item)];
}

PlayListTable::RowView PlayListTable::operator[](int playlist) const {
    if (playlist < 0 || playlist >= PlayListCount())
        return RowView(nullptr);
    return RowView(&rows_[static_cast<std::size_t>(playlist)]);
}

MusicInfo* PlayListTable::Slot(int playlist, int item) {
    if (playlist < 0 || playlist >= PlayListCount() || item < 0)
        return nullptr;
    auto& row = rows_[static_cast<std::size_t>(playlist)];
    if (static_cast<std::size_t>(item) > row.size())
        return nullptr;
    // With three records, item 2 gives the last one, item 3 appends a default record and item 4
    // was refused above.
    if (static_cast<std::size_t>(item) == row.size())
        row.emplace_back();
    return &row[static_cast<std::size_t>(item)];
}

void PlayListTable::Move(int playlist, int from, int to) {
    // MoveElement checks from and to itself.
    if (playlist >= 0 && playlist < PlayListCount())
        MoveElement(rows_[static_cast<std::size_t>(playlist)], from, to);
}

std::vector<MusicInfo>* PlayListTable::Records(int playlist) {
    if (playlist < 0 || playlist >= PlayListCount())
        return nullptr;
    return &rows_[static_cast<std::size_t>(playlist)];
}

void PlayListTable::RemovePlayList(int playlist) {
    if (playlist >= 0 && playlist < PlayListCount())
        rows_.erase(rows_.begin() + playlist);
}

} // namespace quib
