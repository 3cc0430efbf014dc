#include "playlist/PlayListModel.h"

namespace quib {

TPlayListModel::TPlayListModel() {
    AddPlayList();
}

int TPlayListModel::AddPlayList() {
    PlayListData.AddPlayList();
    lines_.emplace_back();
    return PlayListCount() - 1;
}

void TPlayListModel::SetCurrentPlayList(int playlist) {
    if (playlist >= 0 && playlist < PlayListCount())
        current_ = playlist;
}

int TPlayListModel::Count(int playlist) const {
    return static_cast<int>(Lines(playlist).size());
}

const std::vector<std::string>& TPlayListModel::Lines(int playlist) const {
    static const std::vector<std::string> kNoLines;
    if (playlist < 0 || playlist >= PlayListCount())
        return kNoLines;
    return lines_[static_cast<std::size_t>(playlist)];
}

void TPlayListModel::AppendLine() {
    auto& lines = lines_[static_cast<std::size_t>(current_)];
    // Lines only grow here, so the row holds at least as many records as
    // there are lines and record N is either there or the next one.
    const TMusicInfo* record = PlayListData.Slot(current_, static_cast<int>(lines.size()));
    lines.push_back(record->Title);
}

void TPlayListModel::ClearLines() {
    lines_[static_cast<std::size_t>(current_)].clear();
}

void TPlayListModel::MoveItem(int from, int to) {
    if (MoveElement(lines_[static_cast<std::size_t>(current_)], from, to))
        PlayListData.Move(current_, from, to);
}

} // namespace quib
