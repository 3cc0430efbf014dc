#pragma once

#include "platform/ui/Window.h"

namespace quib {

// What the main window needs of the playlist window; PlayListWindow implements it. The list's
// lines are the model's lines of the current playlist. UI thread only.
class MainPlayListLink {
public:
    virtual ~MainPlayListLink() = default;
    // The playlist window itself, which the main window shows and hides.
    virtual ui::Window& ListWindow() = 0;
    // Shows the current playlist's lines as the model has them now.
    virtual void RepaintCurrentList() = 0;
    // Selects row `row` of the current list and repaints the list.
    virtual void SelectRow(int row) = 0;
    // The selected row of the current list, or -1.
    virtual int SelectedRow() { return -1; }
};

} // namespace quib
