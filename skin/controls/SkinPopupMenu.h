#pragma once

#include "platform/ui/PopupMenu.h"

namespace quib {

// The popup menus of both windows; the menu painter draws them.
class SkinPopupMenu : public ui::PopupMenu {};

} // namespace quib
