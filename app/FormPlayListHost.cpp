/*
 * Passes the playlist window's requests straight to the main window, with playback going to that
 * window's engine.
 */
#include "app/FormPlayListHost.h"

namespace quib {

gfx::Rect FormPlayListHost::MainWindowBounds() const {
    return form_.Bounds();
}

void FormPlayListHost::SetInfoBar(int position, const std::string& text, int position2) {
    form_.SetInfoBar(position, text, position2);
}

bool FormPlayListHost::PlayFile(const std::string& fileName) {
    return form_.Engine().PlayFile(fileName);
}

} // namespace quib
