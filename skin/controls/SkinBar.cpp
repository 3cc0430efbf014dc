#include "skin/controls/SkinBar.h"

#include "platform/gfx/Canvas.h"
#include "skin/files/BitmapFiles.h"

#include <algorithm>
#include <filesystem>

namespace quib {

SkinBar::SkinBar(ui::Control* parent, const std::string& skinFile, const std::string& selectedFile)
    : ui::CustomControl(parent) {
    std::error_code error;
    placed_ =
        std::filesystem::exists(skinFile, error) && std::filesystem::exists(selectedFile, error);
    if (!placed_) {
        Hide();
        return;
    }
    FSkin = LoadBitmapFile(skinFile);
    selectedPicture_ = LoadBitmapFile(selectedFile);
    FBarWidth = FSkin.Width();
    FBarHeight = FSkin.Height();
    background_ = FSkin.Clone();
    SetSize(FBarWidth, FBarHeight);
    SetCursor(ui::Cursor::Hand);
    SetOpaque(true);
}

void SkinBar::SetBackground(const gfx::Bitmap& picture) {
    background_ = picture.Clone();
    Invalidate();
}

void SkinBar::SetSeek(const gfx::Bitmap& picture) {
    seek_ = picture.Clone();
    shownFill_ = -1;
    Invalidate();
}

void SkinBar::ShowValue(int w) {
    // Whatever lies beyond the bar's edge is cut off when painting, so the fill never needs
    // to be wider; a scale that lags behind a new range would otherwise ask for millions.
    w = std::clamp(w, 0, std::max(FBarWidth, Width()));
    if (w == shownFill_)
        return;
    shownFill_ = w;
    seek_.SetSize(w, FBarHeight);
    gfx::Canvas(seek_).CopyRect({0, 0, w, FBarHeight}, selectedPicture_, {0, 0, w, FBarHeight});
    Repaint();
}

void SkinBar::Paint(ui::TextCanvas& canvas) {
    canvas.Draw(0, 0, background_);
    canvas.Draw(0, 0, seek_);
}

} // namespace quib
