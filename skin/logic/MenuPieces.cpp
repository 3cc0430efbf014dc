/*
 * Sizes an owner-drawn menu entry and paints its background or its separator line from pieces of
 * the menu bitmap. Measuring works on text extents alone. Both drawing functions copy the piece to
 * be stretched into a work bitmap first and stretch it from there onto the canvas.
 */
#include "skin/logic/MenuPieces.h"

#include <algorithm>

namespace quib {

using namespace menupieces;

MenuItemSize MeasureMenuItem(bool separator, int wHeight, int captionWidth, int minWidth,
                             int minHeight) {
    MenuItemSize size;
    size.height = std::max(wHeight, minHeight);
    // The test is on the height already raised to minHeight: 21 or more makes an 11-pixel
    // separator, 20 or less one of 5.
    if (separator)
        size.height = size.height > 20 ? 11 : 5;
    // The caption starts 27 pixels in (the icon column and a gap); as much room is left on
    // its right, so the menu does not look cut off there.
    constexpr int kCaptionInset = 27;
    size.width = std::max(captionWidth + 2 * kCaptionInset, minWidth);
    return size;
}

int MenuIconColumn(bool separator, int wHeight, int minHeight, const gfx::Rect& item) {
    // A separator's own rectangle has the reduced height, so its column is worked out from the
    // height before MeasureMenuItem cuts it; 18 gives a column of 22.
    return (separator ? std::max(wHeight, minHeight) : item.Height()) + 4;
}

void DrawMenuBackground(gfx::Canvas& canvas, const gfx::Bitmap& menu, const gfx::Rect& item,
                        bool selected) {
    const gfx::Rect& tile = selected ? kLeftTileHighlighted : kLeftTileNormal;
    const gfx::Rect& middle = selected ? kMiddleHighlighted : kMiddleNormal;
    gfx::Bitmap work(middle.Width(), middle.Height());
    gfx::Canvas(work).CopyRect({0, 0, work.Width(), work.Height()}, menu, middle);
    const int bottom = item.top + kBackgroundHeight;
    canvas.CopyRect({item.left, item.top, item.left + 20, bottom}, menu, tile);
    canvas.CopyRect({item.left + 20, item.top, item.right, bottom}, work,
                    {0, 0, work.Width(), work.Height()});
}

void DrawMenuSeparator(gfx::Canvas& canvas, const gfx::Bitmap& menu, const gfx::Rect& text) {
    gfx::Bitmap work(kSeparatorWorkWidth, kSeparator.Height());
    gfx::Canvas(work).CopyRect({0, 0, work.Width(), work.Height()}, menu, kSeparator);
    canvas.CopyRect({text.left - 30, text.top, text.left - 6, text.top + kBackgroundHeight}, menu,
                    kLeftTileNormal);
    const int middle = text.top + text.Height() / 2;
    canvas.CopyRect({text.left, middle, text.right - 10, middle + work.Height()}, work,
                    {0, 0, work.Width(), work.Height()});
}

} // namespace quib
