/*
 * Keeps a self-painting control's pixels in one surface, which canvas_ draws on and the widget
 * shows. The surface is lazily sized: the methods that hand it out or paint on it go through
 * FitSurface first. While it is empty and plain fill is on, ShownBitmap gives nothing and
 * ShownFill gives the colour instead.
 */
#include "platform/ui/CustomControl.h"

#include "platform/gfx/ChangedArea.h"
#include "platform/ui/TextLayer.h"

#include <algorithm>

namespace ui {

CustomControl::CustomControl(Control* parent)
    : CustomControl(parent, false) {}

CustomControl::CustomControl(Control* parent, bool topLevel)
    : Control(parent, Kind::Windowed, topLevel)
    , textLayer_(std::make_unique<TextLayer>()) {
    canvas_.SetTextLayer(textLayer_.get());
}

CustomControl::~CustomControl() = default;

void CustomControl::FitSurface() const {
    if (surface_.Width() == Width() && surface_.Height() == Height())
        return;
    // A plain-filled control made its surface only now: it starts as the colour it showed.
    const gfx::Pixel fill = ShowsPlainFill() ? gfx::ToPixel(color_) : 0;
    // The fill is chosen before this call, because a surface that is no longer empty ends the
    // plain fill.
    surface_.SetSize(Width(), Height(), fill);
}

gfx::Bitmap& CustomControl::Surface() {
    FitSurface();
    return surface_;
}

TextCanvas& CustomControl::Canvas() {
    FitSurface();
    return canvas_;
}

const gfx::Bitmap* CustomControl::ShownBitmap() const {
    if (ShowsPlainFill())
        return nullptr;
    FitSurface();
    return &surface_;
}

std::optional<gfx::Color> CustomControl::ShownFill() const {
    if (!ShowsPlainFill())
        return std::nullopt;
    return color_;
}

void CustomControl::BoundsChanged() {
    if (!surface_.Empty())
        FitSurface();
}

void CustomControl::SetColor(gfx::Color color) {
    color_ = color;
    Invalidate();
}

void CustomControl::Paint(TextCanvas& canvas) {
    canvas.SetBrushColor(color_);
    canvas.FillRect(ClientRect());
}

void CustomControl::PaintRequested() {
    if (ShowsPlainFill())
        return;
    FitSurface();
    Paint(canvas_);
}

void CustomControl::RepaintChanged() {
    const bool sized = surface_.Width() == Width() && surface_.Height() == Height();
    // With a paint still due or the size off, the surface is not what the screen shows, and a
    // comparison would miss pixels.
    if (PaintPending() || !sized) {
        Repaint();
        return;
    }
    if (shown_.Width() != Width() || shown_.Height() != Height())
        shown_ = gfx::Bitmap::Uninitialized(Width(), Height());
    // The old pixels must be saved before Paint overwrites them in place; comparing the two
    // afterwards gives the area to present.
    std::ranges::copy(surface_.Pixels(), shown_.Pixels().begin());
    ContentInvalidated();
    Paint(canvas_);
    Present(gfx::ChangedArea(shown_, surface_));
}

void CustomControl::DrawNow(const std::function<void(TextCanvas&)>& draw) {
    FitSurface();
    PaintIfPending();
    draw(canvas_);
    Present();
}

} // namespace ui
