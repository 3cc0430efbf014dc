/*
 * Keeps a picture moved in by the caller and asks for a repaint when it is replaced.
 */
#include "platform/ui/ImageControl.h"

namespace ui {

ImageControl::ImageControl(Control* parent)
    : Control(parent, Kind::Picture) {}

void ImageControl::SetPicture(gfx::Bitmap picture) {
    picture_ = std::move(picture);
    Invalidate();
}

} // namespace ui
