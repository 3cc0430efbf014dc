#pragma once

#include "platform/ui/ImageControl.h"

namespace quib {

// A skinned picture: the caller loads its picture or draws on its canvas.
class TQuibPanel : public ui::ImageControl {
public:
    explicit TQuibPanel(ui::Control* parent)
        : ui::ImageControl(parent) {}
};

} // namespace quib
