#include "skin/controls/SkinBox.h"

#include "skin/files/BandedBitmapLoader.h"
#include "skin/files/ProgramFolder.h"

namespace quib {

namespace {

// Loaded before the control exists, so that a failing load leaves nothing half-built.
gfx::Bitmap LoadBoxPicture(const std::string& file) {
    gfx::Bitmap picture;
    LoadBitmapBanded(file, picture, kBandBudget);
    return picture;
}

} // namespace

SkinBox::SkinBox(ui::Control* parent)
    : SkinBox(parent, SkinPath("Spectrum.bmp")) {}

SkinBox::SkinBox(ui::Control* parent, const std::string& pictureFile)
    : SkinBox(parent, LoadBoxPicture(pictureFile)) {}

SkinBox::SkinBox(ui::Control* parent, gfx::Bitmap picture)
    : ui::PaintBox(parent)
    , picture_(std::move(picture)) {
    SetSize(picture_.Width(), picture_.Height());
}

} // namespace quib
