#pragma once

#include "platform/ui/PaintBox.h"

#include <string>

namespace quib {

// A paint box as large as its picture, "Spectrum.bmp" of the skin folder read band by band.
// It paints nothing itself: its owner draws on its canvas and may resize it.
class SkinBox : public ui::PaintBox {
public:
    // Throws the loader's error when the picture is missing or its pixel data is cut short;
    // a file that fails the loader's header checks gives an empty picture and a 0 x 0 box.
    explicit SkinBox(ui::Control* parent);
    SkinBox(ui::Control* parent, const std::string& pictureFile);

    const gfx::Bitmap& Picture() const { return picture_; }

private:
    SkinBox(ui::Control* parent, gfx::Bitmap picture);

    gfx::Bitmap picture_;
};

} // namespace quib
