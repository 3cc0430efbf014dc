#pragma once

#include "platform/ui/MenuItem.h"

#include <string>

namespace quib {

// A menu entry; FPluginNumber is the plug-in a visualisation-menu entry stands for.
class SkinMenuItem : public ui::MenuItem {
public:
    SkinMenuItem() = default;
    explicit SkinMenuItem(std::string caption)
        : ui::MenuItem(std::move(caption)) {}

    int FPluginNumber = 0;
};

} // namespace quib
