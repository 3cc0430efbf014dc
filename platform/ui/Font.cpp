/*
 * Builds font descriptions, asking Qt for the menu font only when an application object exists.
 */
#include "platform/ui/Font.h"

#include "platform/ui/QtConvert.h"

#include <QApplication>

namespace ui {

Font DefaultFont() {
    return Font::Points("MS Sans Serif", 8);
}

Font SystemMenuFont() {
    if (!QCoreApplication::instance())
        return Font::Points("Tahoma", 8);
    const QFont menu = QApplication::font("QMenu");
    Font f = Font::Points(ToStdString(menu.family()), 8);
    // Qt reports -1 for a font sized in pixels; the 8 points then stay.
    if (menu.pointSize() > 0)
        f.pointSize = menu.pointSize();
    f.weight = menu.weight();
    return f;
}

} // namespace ui
