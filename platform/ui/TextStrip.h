#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Font.h"

#include <string>
#include <string_view>

namespace ui {

// One line of text rasterised once, to be put on surfaces again and again: a marquee draws
// the same line every tick at another place, which through TextOut would shape and rasterise
// it anew each time. What it keeps is the letters' coverage (white drawn on black, per colour
// channel), so that a TextCanvas can blend it in any text colour with the same arithmetic Qt's
// raster engine uses: the result is the pixels TextOut gives at the same place, but for a step
// of one in a channel where the edges of two letters overlap.
class TextStrip {
public:
    TextStrip() = default;
    // Shapes and rasterises text in font; allocates. An empty text gives an empty strip.
    static TextStrip Render(std::string_view text, const Font& font);

    bool Empty() const { return coverage_.Empty(); }
    const std::string& Text() const { return text_; }
    const ui::Font& StripFont() const { return font_; }
    // The text's advance and cell height, as TextCanvas::Extent measures them.
    int Advance() const { return advance_; }
    int CellHeight() const { return cellHeight_; }
    int Ascent() const { return ascent_; }

    // Coverage pixel (0, 0) lies at (-OriginX(), -OriginY()) from the text cell's top-left
    // corner: the margin that overhanging glyphs may reach.
    const gfx::Bitmap& Coverage() const { return coverage_; }
    int OriginX() const { return originX_; }
    int OriginY() const { return originY_; }

private:
    std::string text_;
    ui::Font font_;
    gfx::Bitmap coverage_;
    int advance_ = 0;
    int cellHeight_ = 0;
    int ascent_ = 0;
    int originX_ = 0;
    int originY_ = 0;
};

} // namespace ui
