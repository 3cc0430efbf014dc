#include "platform/ui/PaintBox.h"

namespace ui {

PaintBox::PaintBox(Control* parent)
    : Control(parent, Kind::Picture) {}

void PaintBox::BoundsChanged() {
    surface_.SetSize(Width(), Height());
}

void PaintBox::PaintRequested() {
    if (surface_.Width() != Width() || surface_.Height() != Height())
        surface_.SetSize(Width(), Height());
    if (OnPaint)
        OnPaint(*this, canvas_);
}

} // namespace ui
