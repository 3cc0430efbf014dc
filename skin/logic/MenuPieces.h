#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Rect.h"

namespace quib {

// The pieces of "menu.bmp" and how an owner-drawn menu entry is measured and drawn from
// them. Text is left to the caller, which has the fonts.
namespace menupieces {

constexpr gfx::Rect kLeftTileNormal{0, 0, 20, 20};
constexpr gfx::Rect kMiddleNormal{20, 0, 80, 20};
constexpr gfx::Rect kLeftTileHighlighted{0, 20, 20, 40};
constexpr gfx::Rect kMiddleHighlighted{20, 20, 80, 40};
constexpr gfx::Rect kSeparator{21, 40, 60, 45};
constexpr int kBackgroundHeight = 20;
constexpr int kSeparatorWorkWidth = 40;

} // namespace menupieces

struct MenuItemSize {
    int width = 0;
    int height = 0;
};

// wHeight: the text height of "W" in the menu font; captionWidth: the caption's text width.
MenuItemSize MeasureMenuItem(bool separator, int wHeight, int captionWidth, int minWidth,
                             int minHeight);

// Width of the icon column left of the caption.
int MenuIconColumn(bool separator, int wHeight, int minHeight, const gfx::Rect& item);

// The entry's background, 20 pixels high from its top whatever its height: the left tile one
// to one and the middle strip stretched to the right edge.
void DrawMenuBackground(gfx::Canvas& canvas, const gfx::Bitmap& menu, const gfx::Rect& item,
                        bool selected);

// A separator's line; `text` is the entry's rectangle with its left edge moved past the icon
// column, as for a caption.
void DrawMenuSeparator(gfx::Canvas& canvas, const gfx::Bitmap& menu, const gfx::Rect& text);

} // namespace quib
