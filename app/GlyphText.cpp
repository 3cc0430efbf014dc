/*
 * Draws text by copying cells out of a strip picture, where a character's index in the strip's
 * order gives its cell.
 */
#include "app/GlyphText.h"

#include "platform/gfx/Canvas.h"

namespace quib {

std::optional<gfx::Rect> GlyphStrip::Cell(char c) const {
    const std::size_t index = order.find(c);
    if (index == std::string_view::npos)
        return std::nullopt;
    // In kTimeGlyphs ":" has index 10, so its cell starts at x = 130.
    return gfx::Rect::FromSize(static_cast<int>(index) * cellWidth, 0, cellWidth, cellHeight);
}

void DrawGlyphText(gfx::Bitmap& target, int x, const gfx::Bitmap& strip, const GlyphStrip& layout,
                   std::string_view text) {
    gfx::Canvas canvas(target);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::optional<gfx::Rect> cell = layout.Cell(text[i]);
        // A skipped character still takes up its place, because left is computed from i.
        if (!cell)
            continue;
        const int left = x + static_cast<int>(i) * layout.cellWidth;
        canvas.CopyRectTransparent(
            gfx::Rect::FromSize(left, 0, layout.cellWidth, layout.cellHeight), strip, *cell,
            kGlyphTransparent);
    }
}

} // namespace quib
