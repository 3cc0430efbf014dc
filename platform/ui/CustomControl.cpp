#include "platform/ui/CustomControl.h"

#include "platform/ui/TextLayer.h"

namespace ui {

CustomControl::CustomControl(Control* parent)
    : CustomControl(parent, false) {}

CustomControl::CustomControl(Control* parent, bool topLevel)
    : Control(parent, Kind::Windowed, topLevel)
    , textLayer_(std::make_unique<TextLayer>()) {
    canvas_.SetTextLayer(textLayer_.get());
}

CustomControl::~CustomControl() = default;

void CustomControl::BoundsChanged() {
    surface_.SetSize(Width(), Height());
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
    if (surface_.Width() != Width() || surface_.Height() != Height())
        surface_.SetSize(Width(), Height());
    Paint(canvas_);
}

void CustomControl::DrawNow(const std::function<void(TextCanvas&)>& draw) {
    if (surface_.Width() != Width() || surface_.Height() != Height())
        surface_.SetSize(Width(), Height());
    PaintIfPending();
    draw(canvas_);
    Present();
}

} // namespace ui
