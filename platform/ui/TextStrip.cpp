/*
 * Draws a line of text in white on a black bitmap, so that each colour channel of a pixel holds
 * the letters' coverage there.
 */
#include "platform/ui/TextStrip.h"

#include "platform/ui/QtConvert.h"
#include "platform/ui/TextMargins.h"

#include <QFontMetrics>
#include <QPainter>

namespace ui {

TextStrip TextStrip::Render(std::string_view text, const Font& font) {
    TextStrip strip;
    strip.text_ = std::string(text);
    strip.font_ = font;
    if (text.empty())
        return strip;
    const QFont qfont = ToQFont(font);
    const QFontMetrics fm(qfont);
    const QString s = ToQString(text);
    strip.advance_ = fm.horizontalAdvance(s);
    strip.cellHeight_ = fm.height();
    strip.ascent_ = fm.ascent();
    strip.originX_ = GlyphOverhang(fm);
    strip.originY_ = kGlyphRise;
    // The margin lies on both sides: an advance of 40 and a cell height of 16 give an overhang of
    // 16 / 2 + 2 = 10 and a bitmap of 60 by 20.
    strip.coverage_ =
        gfx::Bitmap(strip.advance_ + 2 * strip.originX_, strip.cellHeight_ + 2 * strip.originY_, 0);
    QImage image = WrapBitmap(strip.coverage_);
    QPainter painter(&image);
    painter.setFont(qfont);
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(QPoint(strip.originX_, strip.originY_ + strip.ascent_), s);
    painter.end();
    // The painter makes the top byte opaque; with it cleared, a pixel without coverage is 0, which
    // DrawStrip skips.
    for (gfx::Pixel& p : strip.coverage_.Pixels())
        p &= 0x00FFFFFF;
    return strip;
}

} // namespace ui
