#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/TextCanvas.h"

#include <functional>

namespace ui {

// A picture-drawn control whose owner paints it. Its surface is as large as the control and
// kept between paints: OnPaint runs when a paint is due, and the owner may also draw on
// Canvas() at any time and then call Invalidate() or Repaint() to show it.
class PaintBox : public Control {
public:
    explicit PaintBox(Control* parent);

    std::function<void(PaintBox&, TextCanvas&)> OnPaint;

    gfx::Bitmap& Surface() { return surface_; }
    TextCanvas& Canvas() { return canvas_; }

protected:
    void PaintRequested() override;
    const gfx::Bitmap* ShownBitmap() const override { return &surface_; }
    void BoundsChanged() override;

private:
    gfx::Bitmap surface_;
    TextCanvas canvas_{surface_};
};

} // namespace ui
