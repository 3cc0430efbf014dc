#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/TextCanvas.h"

namespace ui {

// A picture-drawn control that shows a retained picture at its top-left corner, at the
// picture's own size (not stretched), and offers a canvas on that picture. After drawing on
// the picture call Invalidate() or Repaint() to show it.
class ImageControl : public Control {
public:
    explicit ImageControl(Control* parent);

    gfx::Bitmap& Picture() { return picture_; }
    const gfx::Bitmap& Picture() const { return picture_; }
    // Replaces the picture and shows it later.
    void SetPicture(gfx::Bitmap picture);
    TextCanvas& Canvas() { return canvas_; }

protected:
    const gfx::Bitmap* ShownBitmap() const override { return &picture_; }

private:
    gfx::Bitmap picture_;
    TextCanvas canvas_{picture_};
};

} // namespace ui
