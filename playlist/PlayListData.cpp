/*
 * Bounds-checked access to the table of records: reads outside it end at one shared empty record,
 * and writes outside it get a null pointer or change nothing. A TRow points into rows_, so it must
 * not be kept across AddPlayList, which may move the rows.
 */
#include "playlist/PlayListData.h"

#include <algorithm>

namespace quib {

namespace {
const TMusicInfo kEmptyRecord{};
}

const TMusicInfo& TPlayListData::TRow::operator[](int item) const {
    if (!items_ || item < 0 || item >= Size())
        return kEmptyRecord;
    return (*items_)[static_cast<std::size_t>(item)];
}

TPlayListData::TRow TPlayListData::operator[](int playlist) const {
    if (playlist < 0 || playlist >= PlayListCount())
        return TRow(nullptr);
    return TRow(&rows_[static_cast<std::size_t>(playlist)]);
}

// The pointer holds only until the row grows again, since emplace_back may move its records.
TMusicInfo* TPlayListData::Slot(int playlist, int item) {
    if (playlist < 0 || playlist >= PlayListCount() || item < 0)
        return nullptr;
    auto& row = rows_[static_cast<std::size_t>(playlist)];
    if (static_cast<std::size_t>(item) > row.size())
        return nullptr;
    if (static_cast<std::size_t>(item) == row.size())
        row.emplace_back();
    return &row[static_cast<std::size_t>(item)];
}

void TPlayListData::Move(int playlist, int from, int to) {
    if (playlist < 0 || playlist >= PlayListCount())
        return;
    auto& row = rows_[static_cast<std::size_t>(playlist)];
    const int size = static_cast<int>(row.size());
    if (from < 0 || to < 0 || from >= size || to >= size || from == to)
        return;
    auto first = row.begin();
    // Moving 0 to 2 in A B C D rotates the first three records and gives B C A D.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

} // namespace quib
