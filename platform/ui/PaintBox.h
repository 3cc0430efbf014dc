#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/TextCanvas.h"

#include <functional>

namespace ui {

// A picture-drawn control whose owner paints it. Its surface is as large as the control and
// kept between paints (made when it is first drawn on, painted or shown): OnPaint runs when a paint
// is due, and the owner may also draw on Canvas() at any time and then call Invalidate() or
// Repaint() to show it.
class PaintBox : public Control {
public:
    explicit PaintBox(Control* parent);

    std::function<void(PaintBox&, TextCanvas&)> OnPaint;

    gfx::Bitmap& Surface();
    TextCanvas& Canvas();

protected:
    void PaintRequested() override;
    const gfx::Bitmap* ShownBitmap() const override;
    void BoundsChanged() override;

private:
    void FitSurface() const;

    mutable gfx::Bitmap surface_;
    TextCanvas canvas_{surface_};
};

} // namespace ui
