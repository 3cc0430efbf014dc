#pragma once

#include "platform/ui/ListBox.h"

namespace quib {

// A black, borderless, opaque list box; the playlist window sets its drawing and events.
class SkinListBox : public ui::ListBox {
public:
    explicit SkinListBox(ui::Control* parent)
        : ui::ListBox(parent) {
        SetColor(0);
        SetOpaque(true);
    }
};

} // namespace quib
