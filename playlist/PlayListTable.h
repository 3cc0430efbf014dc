#pragma once

#include "playlist/MusicInfo.h"

#include <algorithm>
#include <vector>

namespace quib {

// Moves element from to position to, shifting the ones between; false, and
// nothing moved, when either index lies outside items.
template <class T> bool MoveElement(std::vector<T>& items, int from, int to) {
    const int size = static_cast<int>(items.size());
    if (from < 0 || to < 0 || from >= size || to >= size)
        return false;
    auto first = items.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else if (to < from)
        std::rotate(first + to, first + from, first + from + 1);
    return true;
}

// The records of every playlist, indexed [playlist][item]. Reading outside
// the table gives a zeroed record; the table grows only through Slot, one
// record at a time, so no caller can write outside it.
class PlayListTable {
public:
    class RowView {
    public:
        explicit RowView(const std::vector<MusicInfo>* items)
            : items_(items) {}
        const MusicInfo& operator[](int item) const;
        int Size() const { return items_ ? static_cast<int>(items_->size()) : 0; }

    private:
        const std::vector<MusicInfo>* items_;
    };

    RowView operator[](int playlist) const;

    int PlayListCount() const { return static_cast<int>(rows_.size()); }
    void AddPlayList() { rows_.emplace_back(); }

    // The record [playlist][item] for writing: an existing record, or a new
    // one when item is the row's size. nullptr for anything further out.
    MusicInfo* Slot(int playlist, int item);

    // Moves record from to position to, shifting the ones between.
    void Move(int playlist, int from, int to);

    // The records of one playlist for editing in place, or nullptr for no such playlist.
    std::vector<MusicInfo>* Records(int playlist);
    void RemovePlayList(int playlist);

private:
    std::vector<std::vector<MusicInfo>> rows_;
};

} // namespace quib
