#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/TextCanvas.h"

#include <functional>
#include <memory>

namespace ui {

// A windowed control that paints itself: Paint draws the whole control into a surface as
// large as the control, which is kept between paints. The surface is made when it is first
// drawn on, painted or shown, so a window that is never shown holds none. Drawing on Canvas()
// outside Paint is allowed; DrawNow does that and shows the result at once: a paint already
// requested is done first, so it cannot cover what DrawNow draws.
class CustomControl : public Control {
public:
    explicit CustomControl(Control* parent);
    ~CustomControl() override;

    gfx::Bitmap& Surface();
    TextCanvas& Canvas();
    void DrawNow(const std::function<void(TextCanvas&)>& draw);
    // Repaint, but only the pixels the new paint changed go to the screen: for a control that
    // is painted anew many times a second and changes a part of itself. What was drawn on
    // Canvas() outside Paint must have been shown already.
    void RepaintChanged();

    gfx::Color Color() const { return color_; }
    // The background colour that the default Paint fills with.
    void SetColor(gfx::Color color);
    // For a control that keeps the default Paint and whose children cover most of it (a
    // window under its panels): it is shown filled with Color() and keeps no surface until
    // something asks for one (Surface, Canvas, DrawNow).
    void SetPlainFill(bool on) { plainFill_ = on; }

protected:
    CustomControl(Control* parent, bool topLevel);
    // Draws the whole control; the default fills it with Color().
    virtual void Paint(TextCanvas& canvas);

    void PaintRequested() override;
    const gfx::Bitmap* ShownBitmap() const override;
    std::optional<gfx::Color> ShownFill() const override;
    TextLayer* ShownTextLayer() const override { return textLayer_.get(); }
    void BoundsChanged() override;

private:
    // Sizes the surface to the control, keeping what it shows at the top left.
    void FitSurface() const;
    bool ShowsPlainFill() const { return plainFill_ && surface_.Empty(); }

    mutable gfx::Bitmap surface_;
    gfx::Bitmap shown_; // the surface as RepaintChanged last found it on screen
    std::unique_ptr<TextLayer> textLayer_;
    TextCanvas canvas_{surface_};
    gfx::Color color_ = 0xC0C0C0;
    bool plainFill_ = false;
};

} // namespace ui
