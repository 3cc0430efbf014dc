#include "skin/QuibBox.h"

#include "skin/BandedBitmapLoader.h"
#include "skin/ProgramFolder.h"

namespace quib {

namespace {

// Loaded before the control exists, so that a failing load leaves nothing half-built.
gfx::Bitmap LoadBoxPicture(const std::string& file) {
    gfx::Bitmap picture;
    LoadBitmapBanded(file, picture, kBandBudget);
    return picture;
}

} // namespace

TQuibBox::TQuibBox(ui::Control* parent)
    : TQuibBox(parent, SkinPath("Spectrum.bmp")) {}

TQuibBox::TQuibBox(ui::Control* parent, const std::string& pictureFile)
    : TQuibBox(parent, LoadBoxPicture(pictureFile)) {}

TQuibBox::TQuibBox(ui::Control* parent, gfx::Bitmap picture)
    : ui::PaintBox(parent)
    , picture_(std::move(picture)) {
    SetSize(picture_.Width(), picture_.Height());
}

} // namespace quib
