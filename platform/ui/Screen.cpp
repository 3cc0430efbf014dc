/*
 * Reports screen geometry and the pointer position from Qt, in the layer's own types, asking
 * afresh on each call so that nothing goes stale when screens change.
 */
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
    // Having no screen gives a default rectangle, as in PrimaryScreenRect.
    if (!screen)
        return {};
    return UsableWorkArea(ToRect(screen->availableGeometry()), ToRect(screen->geometry()));
}

std::vector<gfx::Rect> ScreenRects() {
    std::vector<gfx::Rect> rects;
    // The primary screen goes first whatever Qt's order, and the loop skips it so that it is not
    // listed twice.
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        rects.push_back(ToRect(primary->geometry()));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            rects.push_back(ToRect(screen->geometry()));
    return rects;
}

gfx::Point CursorPos() {
    return ToPoint(QCursor::pos());
}

} // namespace ui
