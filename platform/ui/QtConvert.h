#pragma once

// Conversions between the layer's plain types and Qt's; for platform/ui's own .cpp files and
// for code that works with the widgets directly.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/Font.h"
#include "platform/ui/InputEvents.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

#include <string>
#include <string_view>

namespace ui {

inline QRect ToQRect(const gfx::Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
inline gfx::Rect ToRect(const QRect& r) {
    return gfx::Rect::FromSize(r.x(), r.y(), r.width(), r.height());
}
inline QPoint ToQPoint(gfx::Point p) {
    return QPoint(p.x, p.y);
}
inline gfx::Point ToPoint(QPoint p) {
    return {p.x(), p.y()};
}
inline QColor ToQColor(gfx::Color c) {
    return QColor(gfx::RedOf(c), gfx::GreenOf(c), gfx::BlueOf(c));
}
inline QString ToQString(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string ToStdString(const QString& s) {
    return s.toStdString();
}

// The bitmap's own memory seen as a QImage (no copy); valid while the bitmap keeps its size.
inline QImage WrapBitmap(gfx::Bitmap& b) {
    return QImage(reinterpret_cast<uchar*>(b.Pixels().data()), b.Width(), b.Height(), b.Width() * 4,
                  QImage::Format_RGB32);
}
inline QImage WrapBitmap(const gfx::Bitmap& b) {
    return QImage(reinterpret_cast<const uchar*>(b.Pixels().data()), b.Width(), b.Height(),
                  b.Width() * 4, QImage::Format_RGB32);
}

// A Qt font for the description: the cell height or the point size (at 96 dots per inch, the
// skin's reference), the average width by stretching, with the fallback faces applied.
QFont ToQFont(const Font& font);

Qt::CursorShape ToQtCursor(Cursor cursor);
ShiftState ToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
Key ToKey(int qtKey);

} // namespace ui
