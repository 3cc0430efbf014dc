#pragma once

#include "platform/ui/MenuItem.h"

#include <string>

namespace quib {

// A menu entry; FPluginNumber is the plug-in a visualisation-menu entry stands for.
class TQuibMenuItem : public ui::MenuItem {
public:
    TQuibMenuItem() = default;
    explicit TQuibMenuItem(std::string caption)
        : ui::MenuItem(std::move(caption)) {}

    int FPluginNumber = 0;
};

} // namespace quib
