/*
 * Drags a top-level window with the pointer and keeps its recorded bounds true where the program's
 * moves are refused. Press takes the grab point; each Move first shows the real origin to a
 * process-wide MoveWatch, then asks for the next position and tells the watch what it asked for.
 * Once the verdict is Ignored, or at once on native Wayland, the window system takes over the
 * drag. The two Sync functions correct recorded positions after such a verdict, but do nothing on
 * native Wayland.
 */
#include "platform/ui/WindowDrag.h"

#include "platform/ui/ControlWidget.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/RealWindowOrigin.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>

#include <cstdio>

namespace ui {

namespace {

// One watch serves every drag, so what one window's drag finds out holds for the others.
MoveWatch& Watch() {
    static MoveWatch watch;
    return watch;
}

std::int64_t NowMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

// A native Wayland client cannot place its own windows at all.
// Asked on every pointer move: the platform of a running application does not change.
bool NativeWayland() {
    // Worked out on the first call and kept, so the application object must exist by then; the
    // prefix also matches names such as wayland-egl.
    static const bool wayland =
        qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return wayland;
}

void SayOnceMovesAreIgnored() {
    static bool said = false;
    if (said)
        return;
    said = true;
    std::fputs("Quib: the window system does not carry out the program's window moves; windows "
               "are moved by the window system, without snapping or docking\n",
               stderr);
}

} // namespace

bool ProgramMovesIgnored() {
    return NativeWayland() || Watch().Current() == MoveWatch::Verdict::Ignored;
}

namespace {

// Null for a plain Qt widget and for a control that is not a Window; callers skip both.
Window* WindowOf(QWidget* topLevel) {
    auto* widget = dynamic_cast<ControlWidget*>(topLevel);
    return widget ? dynamic_cast<Window*>(&widget->Owner()) : nullptr;
}

void MoveBoundsTo(Window& window, gfx::Point origin) {
    if (origin.x != window.Left() || origin.y != window.Top())
        window.AcceptBounds(
            gfx::Rect::FromSize(origin.x, origin.y, window.Width(), window.Height()));
}

} // namespace

void SyncFromPointer(Control& receiver, gfx::Point local, gfx::Point screen) {
    if (!ProgramMovesIgnored() || NativeWayland())
        return;
    QWidget& widget = receiver.Widget();
    Window* window = WindowOf(widget.window());
    if (!window)
        return;
    // With the receiver's point at (30, 10) in the window and the pointer at (500, 300) on screen,
    // the origin is (470, 290).
    const QPoint inWindow = widget.mapTo(widget.window(), ToQPoint(local));
    MoveBoundsTo(*window, {screen.x - inWindow.x(), screen.y - inWindow.y()});
}

void SyncWindowsWithWindowSystem() {
    if (!ProgramMovesIgnored() || NativeWayland())
        return;
    for (QWidget* topLevel : QApplication::topLevelWidgets()) {
        Window* window = WindowOf(topLevel);
        if (!window || !topLevel->isVisible())
            continue;
        if (const auto origin = RealWindowOrigin(*topLevel))
            MoveBoundsTo(*window, *origin);
    }
}

WindowDrag::WindowDrag(Window& window)
    : window_(window) {}

gfx::Point WindowDrag::RealOrigin(Control& handle, const MouseEvent& e) const {
    const QPoint inWindow = handle.Widget().mapTo(&window_.Widget(), ToQPoint(e.pos));
    return {e.screenPos.x - inWindow.x(), e.screenPos.y - inWindow.y()};
}

void WindowDrag::Press(Control& handle, const MouseEvent& e) {
    if (e.button != MouseButton::Left)
        return;
    const gfx::Point origin = RealOrigin(handle, e);
    if (ProgramMovesIgnored()) {
        HandToWindowSystem(origin);
        return;
    }
    dragging_ = true;
    grab_ = {e.screenPos.x - origin.x, e.screenPos.y - origin.y};
}

void WindowDrag::Move(Control& handle, const MouseEvent& e) {
    if (!dragging_)
        return;
    const gfx::Point origin = RealOrigin(handle, e);
    // The real origin is judged before the next request, so it shows what became of the earlier
    // one.
    if (Watch().Observed(origin, NowMs()) == MoveWatch::Verdict::Ignored) {
        HandToWindowSystem(origin);
        return;
    }
    window_.SetPosition(e.screenPos.x - grab_.x, e.screenPos.y - grab_.y);
    // The position is read back because BoundsChanging may have altered it; the watch must compare
    // with what was really asked for.
    Watch().Requested(origin, {window_.Left(), window_.Top()}, NowMs());
}

void WindowDrag::Release() {
    dragging_ = false;
}

// The window's bounds are put back where the window really is (the refused moves left the
// program believing otherwise), then the window system takes over the drag.
void WindowDrag::HandToWindowSystem(gfx::Point realOrigin) {
    // Cleared first, so that later Move calls do not compete with the system's move.
    dragging_ = false;
    if (!NativeWayland()) {
        SayOnceMovesAreIgnored();
        MoveBoundsTo(window_, realOrigin);
    }
    if (QWindow* handle = window_.Widget().windowHandle())
        handle->startSystemMove();
}

} // namespace ui
