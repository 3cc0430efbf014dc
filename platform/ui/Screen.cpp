#include "platform/ui/Screen.h"

#include "platform/ui/QtConvert.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace ui {

gfx::Rect PrimaryScreenRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? ToRect(screen->geometry()) : gfx::Rect{};
}

gfx::Rect WorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? ToRect(screen->availableGeometry()) : gfx::Rect{};
}

gfx::Point CursorPos() {
    return ToPoint(QCursor::pos());
}

} // namespace ui
