#pragma once

#include "platform/ui/CustomControl.h"

#include <string>

namespace quib {

// What the seek and volume bars share: a background picture and a "selected" picture of the
// same size, the left part of which, as wide as the bar's value, is drawn over the background.
// A bar whose pictures are missing is kept hidden on its parent and ignores everything.
class SkinBar : public ui::CustomControl {
public:
    const gfx::Bitmap& Background() const { return background_; }
    void SetBackground(const gfx::Bitmap& picture);
    // The fill: as high as the bar, as wide as the value shown.
    const gfx::Bitmap& Seek() const { return seek_; }
    void SetSeek(const gfx::Bitmap& picture);
    // False when a picture file was missing.
    bool Placed() const { return placed_; }

protected:
    SkinBar(ui::Control* parent, const std::string& skinFile, const std::string& selectedFile);

    // The fill becomes the first w columns of the selected picture; painted at once, unless
    // the fill shown is already that.
    void ShowValue(int w);
    void Paint(ui::TextCanvas& canvas) override;

    gfx::Bitmap FSkin;
    gfx::Bitmap selectedPicture_;
    int FBarWidth = 0;
    int FBarHeight = 0;

private:
    gfx::Bitmap background_;
    gfx::Bitmap seek_;
    int shownFill_ = -1; // the w of the last ShowValue, -1 when seek_ came from elsewhere
    bool placed_ = false;
};

} // namespace quib
