#pragma once

#include "platform/gfx/Rect.h"

#include <memory>

namespace ui {

class RubberBandWidget;

// A rectangle outlined on the screen, above every window, that takes no input: the outline
// that follows a resize grip while it is dragged. Hidden until Show.
class RubberBand {
public:
    RubberBand();
    RubberBand(const RubberBand&) = delete;
    RubberBand& operator=(const RubberBand&) = delete;
    ~RubberBand();

    // screenRect in screen pixels; moves the outline when it is already shown.
    void Show(const gfx::Rect& screenRect);
    void Hide();
    bool Visible() const;
    gfx::Rect Rect() const { return rect_; }

private:
    std::unique_ptr<RubberBandWidget> widget_;
    gfx::Rect rect_;
};

} // namespace ui
