#include "platform/ui/TextCanvas.h"

#include "platform/ui/QtConvert.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/TextMargins.h"
#include "platform/ui/TextStrip.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace ui {

namespace {

// Removes the '&' marks of a menu caption: "&&" stands for one '&', any other '&' marks the
// next letter, whose index in the result goes to underlineAt (-1 when there is none).
QString StripPrefix(const QString& s, int& underlineAt) {
    underlineAt = -1;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != u'&' && underlineAt < 0)
                underlineAt = static_cast<int>(out.size());
        }
        out.append(s[i]);
    }
    return out;
}

// The longest start of s that fits in width together with "...", never splitting a surrogate
// pair; the prefix widths grow with the length, so a binary search finds it.
QString ElideEnd(const QString& s, const QFontMetrics& fm, int width) {
    const QString dots = QStringLiteral("...");
    qsizetype lo = 0;
    qsizetype hi = s.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(s.left(mid) + dots) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 0 && s[lo - 1].isHighSurrogate())
        --lo;
    return s.left(lo) + dots;
}

// QPainter writes an opaque alpha byte into the pixels it touches; the bitmap's pixels keep
// that byte 0, so it is cleared again over everything the text may have reached.
void ClearAlpha(gfx::Bitmap& b, QRect area) {
    area &= QRect(0, 0, b.Width(), b.Height());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        gfx::Pixel* row = b.Row(y);
        for (int x = area.left(); x <= area.right(); ++x)
            row[x] &= 0x00FFFFFF;
    }
}

QRect TextArea(const QFontMetrics& fm, int advance, int x, int top) {
    const int margin = GlyphOverhang(fm);
    return QRect(x - margin, top - kGlyphRise, advance + 2 * margin, fm.height() + 2 * kGlyphRise);
}

// Qt's raster engine's product of a colour byte and a coverage, rounded its way.
constexpr std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
    const std::uint32_t t = x * a;
    return (t + (t >> 8) + 0x80) >> 8;
}

// A letter pixel of colour src (0x00RRGGBB) over dst with the coverage of each channel, as
// the raster engine blends a glyph's pixel: src times coverage plus dst times the rest. Where
// the edges of two letters overlap, the engine blends twice and the strip once with their
// joint coverage: such pixels may differ by one step in a channel.
gfx::Pixel BlendCoverage(gfx::Pixel dst, gfx::Pixel src, gfx::Pixel coverage) {
    gfx::Pixel out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t c = (coverage >> shift) & 0xFF;
        const std::uint32_t s = (src >> shift) & 0xFF;
        const std::uint32_t d = (dst >> shift) & 0xFF;
        out |= (ByteMul(s, c) + ByteMul(d, 255 - c)) << shift;
    }
    return out;
}

} // namespace

class TextCanvas::Engine {
public:
    const QFont& FontFor(const ui::Font& font) {
        if (!key_ || *key_ != font) {
            key_ = font;
            qfont_ = ToQFont(font);
            metrics_.emplace(qfont_);
        }
        return qfont_;
    }
    const QFontMetrics& Metrics() const { return *metrics_; }

private:
    std::optional<ui::Font> key_;
    QFont qfont_;
    std::optional<QFontMetrics> metrics_;
};

TextCanvas::TextCanvas(gfx::Bitmap& target)
    : gfx::Canvas(target) {}
TextCanvas::~TextCanvas() = default;

TextCanvas::Engine& TextCanvas::Fonts() {
    if (!engine_)
        engine_ = std::make_unique<Engine>();
    engine_->FontFor(font_);
    return *engine_;
}

TextExtent TextCanvas::Extent(std::string_view text) {
    const QFontMetrics& fm = Fonts().Metrics();
    return {fm.horizontalAdvance(ToQString(text)), fm.height()};
}

void TextCanvas::TextOut(int x, int y, std::string_view text) {
    if (Target().Empty() || text.empty())
        return;
    Engine& engine = Fonts();
    const QFontMetrics& fm = engine.Metrics();
    const QString s = ToQString(text);
    QImage image = WrapBitmap(Target());
    QPainter painter(&image);
    painter.setFont(engine.FontFor(font_));
    const int advance = fm.horizontalAdvance(s);
    const QRect area = TextArea(fm, advance, x, y);
    if (!transparent_)
        painter.fillRect(QRect(x, y, advance, fm.height()), ToQColor(BrushColor()));
    TextLayer* layer = RecordingLayer();
    if (layer)
        layer->Begin(Target(), area & image.rect());
    painter.setPen(ToQColor(textColor_));
    const QPoint baseline(x, y + fm.ascent());
    painter.drawText(baseline, s);
    painter.end();
    ClearAlpha(Target(), area);
    if (layer)
        layer->End(Target(), {s, engine.FontFor(font_), ToQColor(textColor_), baseline, {}});
}

void TextCanvas::TextInRect(const gfx::Rect& r, std::string_view text, TextInRectOptions options) {
    if (Target().Empty() || text.empty())
        return;
    Engine& engine = Fonts();
    const QFontMetrics& fm = engine.Metrics();
    int underlineAt = -1;
    QString s = ToQString(text);
    if (options.prefix)
        s = StripPrefix(s, underlineAt);
    int advance = fm.horizontalAdvance(s);
    if (options.endEllipsis && advance > r.Width()) {
        s = ElideEnd(s, fm, r.Width());
        advance = fm.horizontalAdvance(s);
        if (underlineAt >= s.size() - 3)
            underlineAt = -1;
    }
    const int top = r.top + (r.Height() - fm.height()) / 2;
    const QRect area = TextArea(fm, advance, r.left, top);
    QImage image = WrapBitmap(Target());
    QPainter painter(&image);
    if (options.clip)
        painter.setClipRect(ToQRect(r));
    painter.setFont(engine.FontFor(font_));
    if (!transparent_)
        painter.fillRect(QRect(r.left, top, advance, fm.height()), ToQColor(BrushColor()));
    TextLayer* layer = RecordingLayer();
    if (layer)
        layer->Begin(Target(), area & image.rect() & (options.clip ? ToQRect(r) : area));
    painter.setPen(ToQColor(textColor_));
    const QPoint baseline(r.left, top + fm.ascent());
    painter.drawText(baseline, s);
    QRect underline;
    if (underlineAt >= 0) {
        const int length = s[underlineAt].isHighSurrogate() ? 2 : 1;
        const int x = r.left + fm.horizontalAdvance(s.left(underlineAt));
        const int width = fm.horizontalAdvance(s.mid(underlineAt, length));
        const int y = top + fm.ascent() + std::max(1, fm.underlinePos());
        underline = QRect(x, y, width, std::max(1, fm.lineWidth()));
        painter.fillRect(underline, ToQColor(textColor_));
    }
    painter.end();
    ClearAlpha(Target(), area);
    if (layer)
        layer->End(Target(), {s, engine.FontFor(font_), ToQColor(textColor_), baseline, underline});
}

void TextCanvas::DrawStrip(int x, int y, const TextStrip& strip) {
    if (Target().Empty() || strip.Empty())
        return;
    if (!transparent_)
        FillRect(gfx::Rect::FromSize(x, y, strip.Advance(), strip.CellHeight()));
    const gfx::Bitmap& coverage = strip.Coverage();
    const int left = x - strip.OriginX();
    const int top = y - strip.OriginY();
    const QRect area = QRect(left, top, coverage.Width(), coverage.Height()) &
                       QRect(0, 0, Target().Width(), Target().Height());
    TextLayer* layer = RecordingLayer();
    if (layer)
        layer->Begin(Target(), area);
    const gfx::Color c = textColor_;
    const gfx::Pixel colour = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    for (int ty = area.top(); ty <= area.bottom(); ++ty) {
        gfx::Pixel* row = Target().Row(ty);
        const gfx::Pixel* cover = coverage.Row(ty - top) - left;
        for (int tx = area.left(); tx <= area.right(); ++tx)
            if (cover[tx] != 0)
                row[tx] = BlendCoverage(row[tx], colour, cover[tx]);
    }
    if (layer)
        layer->End(Target(), {ToQString(strip.Text()),
                              ToQFont(strip.StripFont()),
                              ToQColor(textColor_),
                              QPoint(x, y + strip.Ascent()),
                              {}});
}

TextLayer* TextCanvas::RecordingLayer() const {
    return layer_ != nullptr && TextLayer::Wanted() ? layer_ : nullptr;
}

} // namespace ui
