#pragma once

#include "platform/ui/ImageControl.h"

namespace quib {

// A skinned picture: the caller loads its picture or draws on its canvas.
class SkinPanel : public ui::ImageControl {
public:
    explicit SkinPanel(ui::Control* parent)
        : ui::ImageControl(parent) {}
};

} // namespace quib
