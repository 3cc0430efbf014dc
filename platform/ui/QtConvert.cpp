/*
 * Translates the layer's fonts, cursors, modifiers and keys into Qt's terms or back. Most of the
 * work is in fonts: ToQFont looks in a small cache and on a miss has BuildQFont fit a face to the
 * wanted cell height or point size. The other functions are plain mappings without state.
 */
#include "platform/ui/QtConvert.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

namespace ui {

namespace {

// Faces of the skin's desktop that Linux systems lack: fontconfig would pick something, but
// these keep the choice a sans face with Cyrillic wherever one is installed.
void InstallFallbackFaces() {
    // Qt's substitution table belongs to the whole process and insertSubstitutions appends to it,
    // so one run is enough.
    static std::once_flag once;
    std::call_once(once, [] {
        const QStringList sans{"DejaVu Sans", "Liberation Sans", "Noto Sans", "FreeSans", "Arial"};
        for (const char* face : {"Tahoma", "MS Sans Serif", "Microsoft Sans Serif", "Verdana"})
            QFont::insertSubstitutions(face, sans);
    });
}

constexpr int kReferenceDpi = 96;

QFont BuildQFont(const Font& font) {
    InstallFallbackFaces();
    QFont q(ToQString(font.face));
    q.setStyleHint(QFont::SansSerif);
    // Qt accepts weights from 1 to 1000 only.
    q.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikeOut);
    if (font.pixelHeight > 0) {
        int px = font.pixelHeight;
        q.setPixelSize(px);
        // setPixelSize sets the em size, while the wanted height covers ascent plus descent, which
        // is usually more. The size therefore steps down until the face fits: for a height of 16,
        // a face measuring 17 at 14 pixels and 16 at 13 ends at 13. Weight and slant are set
        // earlier because they can change the measurements.
        while (px > 1 && QFontMetrics(q).height() > font.pixelHeight)
            q.setPixelSize(--px);
    } else {
        // A point is 1/72 inch, so 9 points give 9 * 96 / 72 = 12 pixels whatever the screen's
        // real density; tiny sizes are raised to 1, as Qt refuses 0.
        const int em = static_cast<int>(std::lround(font.pointSize * kReferenceDpi / 72.0));
        q.setPixelSize(std::max(1, em));
    }
    if (font.averageWidth > 0) {
        // Measured after the size is settled, since the natural width depends on it.
        const int natural = QFontMetrics(q).averageCharWidth();
        if (natural > 0) {
            // Stretch is a percentage: a face 6 pixels wide on average that should be 9 gets 150.
            const long stretch = std::lround(100.0 * font.averageWidth / natural);
            q.setStretch(static_cast<int>(std::clamp(stretch, 1L, 4000L)));
        }
    }
    return q;
}

} // namespace

QFont ToQFont(const Font& font) {
    // Fitting a cell height measures the face a few times; the skin uses a handful of fonts,
    // so the built ones are kept. UI thread only, like all text drawing.
    static std::vector<std::pair<Font, QFont>> cache;
    for (const auto& [key, built] : cache)
        if (key == font)
            return built;
    QFont built = BuildQFont(font);
    // The entry built first goes, however recently it was used; a font dropped here is simply
    // built again when next asked for.
    if (cache.size() >= 32)
        cache.erase(cache.begin());
    cache.emplace_back(font, built);
    return built;
}

Qt::CursorShape ToQtCursor(Cursor cursor) {
    switch (cursor) {
    case Cursor::Default:
    case Cursor::Arrow:
        return Qt::ArrowCursor;
    case Cursor::Hand:
        return Qt::PointingHandCursor;
    case Cursor::SizeAll:
        return Qt::SizeAllCursor;
    case Cursor::SizeNWSE:
        return Qt::SizeFDiagCursor;
    case Cursor::Drag:
        return Qt::DragMoveCursor;
    case Cursor::NoDrop:
        return Qt::ForbiddenCursor;
    }
    // Reached only by a value outside the enumeration, as every case above returns.
    return Qt::ArrowCursor;
}

ShiftState ToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    ShiftState s;
    s.shift = modifiers.testFlag(Qt::ShiftModifier);
    s.control = modifiers.testFlag(Qt::ControlModifier);
    s.alt = modifiers.testFlag(Qt::AltModifier);
    s.left = buttons.testFlag(Qt::LeftButton);
    s.right = buttons.testFlag(Qt::RightButton);
    s.middle = buttons.testFlag(Qt::MiddleButton);
    return s;
}

Key ToKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_PageUp:
        return Key::PageUp;
    case Qt::Key_PageDown:
        return Key::PageDown;
    case Qt::Key_Home:
        return Key::Home;
    case Qt::Key_End:
        return Key::End;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Enter;
    case Qt::Key_Escape:
        return Key::Escape;
    case Qt::Key_Space:
        return Key::Space;
    case Qt::Key_Delete:
        return Key::Delete;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: // Shift+Tab; the shift state says so
        return Key::Tab;
    case Qt::Key_F1:
        return Key::F1;
    default:
        // Qt numbers the letter keys in one run from A to Z; the result says only that it was a
        // letter, not which one.
        if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
            return Key::Letter;
        return Key::Other;
    }
}

} // namespace ui
