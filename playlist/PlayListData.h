#pragma once

#include "playlist/MusicInfo.h"

#include <vector>

namespace quib {

// The records of every playlist, indexed [playlist][item]. Reading outside
// the table gives a zeroed record; the table grows only through Slot, one
// record at a time, so no caller can write outside it.
class TPlayListData {
public:
    class TRow {
    public:
        explicit TRow(const std::vector<TMusicInfo>* items)
            : items_(items) {}
        const TMusicInfo& operator[](int item) const;
        int Size() const { return items_ ? static_cast<int>(items_->size()) : 0; }

    private:
        const std::vector<TMusicInfo>* items_;
    };

    TRow operator[](int playlist) const;

    int PlayListCount() const { return static_cast<int>(rows_.size()); }
    void AddPlayList() { rows_.emplace_back(); }

    // The record [playlist][item] for writing: an existing record, or a new
    // one when item is the row's size. nullptr for anything further out.
    TMusicInfo* Slot(int playlist, int item);

    // Moves record from to position to, shifting the ones between.
    void Move(int playlist, int from, int to);

private:
    std::vector<std::vector<TMusicInfo>> rows_;
};

} // namespace quib
