/*
 * Each way to the surface first runs FitSurface, so the canvas, the paint handler and the display
 * share one bitmap of the control's current size.
 */
#include "platform/ui/PaintBox.h"

namespace ui {

PaintBox::PaintBox(Control* parent)
    : Control(parent, Kind::Picture) {}

void PaintBox::FitSurface() const {
    if (surface_.Width() != Width() || surface_.Height() != Height())
        surface_.SetSize(Width(), Height());
}

gfx::Bitmap& PaintBox::Surface() {
    FitSurface();
    return surface_;
}

TextCanvas& PaintBox::Canvas() {
    FitSurface();
    return canvas_;
}

const gfx::Bitmap* PaintBox::ShownBitmap() const {
    FitSurface();
    return &surface_;
}

void PaintBox::BoundsChanged() {
    // A surface not made yet stays empty through resizes; its first use makes it.
    if (!surface_.Empty())
        FitSurface();
}

void PaintBox::PaintRequested() {
    FitSurface();
    if (OnPaint)
        OnPaint(*this, canvas_);
}

} // namespace ui
