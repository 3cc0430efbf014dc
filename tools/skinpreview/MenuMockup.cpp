/*
 * Builds a picture of a menu from the pieces in menu.bmp: rows are painted top to bottom, each
 * with a gutter, a background and a caption or a dividing line, and the result goes on the
 * desktop.
 */
#include "tools/skinpreview/PreviewDraw.h"
#include "tools/skinpreview/SkinPreview.h"

#include "platform/gfx/Canvas.h"
#include "tools/skinart/PixelFont.h"

#include <iterator>
#include <string>

namespace quib::skinpreview {

using gfx::Bitmap;
using gfx::Rect;
using skinart::PixelFont;
using skinart::Rgb;

Bitmap MenuMockup(const SkinFiles& skin) {
    const Bitmap& pieces = skin.Get("menu.bmp");
    const char* const entries[] = {"About", "Help",     "-",     "Open files", "Open folder",
                                   "-",     "Settings", "Skins", "-",          "Exit"};
    constexpr int kW = 170;
    constexpr int kEntryH = 18, kSeparatorH = 5;
    int height = 0;
    for (const char* e : entries)
        height += std::string(e) == "-" ? kSeparatorH : kEntryH;
    // The rows add up to 7 * 18 + 3 * 5 = 141. The 2 extra are needed because the last piece is 20
    // high in an 18-high entry.
    Bitmap menu(kW, height + 2, Rgb(255, 0, 255));
    if (pieces.Width() < 80 || pieces.Height() < 45)
        return OnDesktop(menu);
    gfx::Canvas canvas(menu);
    int top = 0;
    for (int i = 0; i < static_cast<int>(std::size(entries)); ++i) {
        const bool separator = std::string(entries[i]) == "-";
        const bool highlighted = i == 3;
        const int h = separator ? kSeparatorH : kEntryH;
        const int rowTop = highlighted ? 20 : 0;
        // Pieces are 20 high, more than a row, so the next row paints over the overhang; this
        // needs the order from top to bottom.
        canvas.CopyRect(Rect::FromSize(0, top, 20, 20), pieces, Rect::FromSize(0, rowTop, 20, 20));
        canvas.CopyRect({20, top, kW, top + 20}, pieces, Rect::FromSize(20, rowTop, 60, 20));
        const int left = (separator ? kEntryH + 4 : h + 4) + 5;
        if (separator) {
            canvas.CopyRect({left - 30, top, left - 6, top + 20}, pieces, {0, 0, 20, 20});
            const int m = top + h / 2;
            canvas.CopyRect({left, m, kW - 10, m + 5}, pieces, {21, 40, 60, 45});
        } else {
            PixelFont::Draw(menu, left, top + 7, entries[i], Rgb(255, 255, 255));
        }
        top += h;
    }
    return OnDesktop(menu);
}

} // namespace quib::skinpreview
