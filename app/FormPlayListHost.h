#pragma once

#include "app/MainWindow.h"
#include "playlist/PlayListHost.h"

namespace quib {

// The playlist window's view of the program's main window: docking to its bounds, its info
// bar and its player. Borrows the form, which must outlive it. UI thread only.
class FormPlayListHost : public PlayListHost {
public:
    explicit FormPlayListHost(MainWindow& form)
        : form_(form) {}

    gfx::Rect MainWindowBounds() const override;
    void SetInfoBar(int position, const std::string& text, int position2) override;
    bool PlayFile(const std::string& fileName) override;
    bool TrackGoingOn() const override { return !form_.StreamFinished(); }
    bool PlayerKey(const ui::KeyEvent& key) override { return form_.PlayerKey(key); }
    // The main window's own commands: its several-file dialog, its folder intake and its
    // file-information window (which asks the playlist window for the selected row).
    void OpenFiles() override { form_.OpenFiles(); }
    void OpenFolder() override { form_.OpenFolder(); }
    void ShowFileInfo(int) override { form_.ShowFileInfo(); }

private:
    MainWindow& form_;
};

} // namespace quib
