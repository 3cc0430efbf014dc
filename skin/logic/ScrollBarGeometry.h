#pragma once

namespace quib {

// The skinned scroll bar's measures: its height H, the heights U, D and S of the top
// button, the bottom button and the slider, and the slider range Max.
struct ScrollBarGeometry {
    int height = 0;
    int up = 0;
    int down = 0;
    int slider = 0;

    int Track() const { return height - down - up - slider; }
    // y of the slider's top for a position; the top of the track when max is 0.
    int SliderTop(int max, int position) const;
    // Where a press at y lies in the track (the slider included); the buttons do not count.
    bool InTrack(int y) const { return y >= up && y <= height - down; }

    struct DragStep {
        int row;         // the list's new top row, n
        int linesToMove; // lines to scroll the list: negative up, positive down, 0 none
        int position;    // the slider position to store, not clamped
    };
    // A drag to y with the list's scroll maximum and the row it was last scrolled to;
    // false when max or the track is empty, which makes a drag change nothing.
    bool Drag(int y, int max, int listMax, int scrollPos, DragStep& step) const;
};

} // namespace quib
