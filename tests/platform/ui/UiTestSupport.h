#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/Window.h"

#include <QEnterEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace uitest {

// The one application of the test program, made before the first test.
ui::Application& App();

inline QWidget& W(const ui::Control& c) {
    return c.Widget();
}

inline void Flush() {
    for (int i = 0; i < 3; ++i)
        App().ProcessMessages();
}

inline void ShowAndWait(ui::Window& window) {
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W(window)));
    Flush();
}

inline QPoint At(int x, int y) {
    return QPoint(x, y);
}

// Mouse input through the window system, as a real pointer gives it: the events go to the
// control's top-level window and Qt picks the receiver (with the implicit grab of a pressed
// button). Positions are in the control's own pixels.
inline QWindow* WindowOf(const ui::Control& c) {
    return W(c).window()->windowHandle();
}
inline QPoint InWindow(const ui::Control& c, QPoint p) {
    return W(c).mapTo(W(c).window(), p);
}

inline void Press(const ui::Control& c, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mousePress(WindowOf(c), b, {}, InWindow(c, p));
}
inline void Release(const ui::Control& c, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseRelease(WindowOf(c), b, {}, InWindow(c, p));
}
inline void Click(const ui::Control& c, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(WindowOf(c), b, {}, InWindow(c, p));
}
inline void DoubleClick(const ui::Control& c, QPoint p) {
    QTest::mouseDClick(WindowOf(c), Qt::LeftButton, {}, InWindow(c, p));
}
inline void Move(const ui::Control& c, QPoint p) {
    QTest::mouseMove(WindowOf(c), InWindow(c, p));
}

// The pointer entering or leaving a top-level window, as the window system reports it.
inline void EnterWindow(const ui::Window& w, QPoint p) {
    QEnterEvent e(p, p, W(w).mapToGlobal(QPointF(p)));
    QCoreApplication::sendEvent(WindowOf(w), &e);
}
inline void LeaveWindow(const ui::Window& w) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(WindowOf(w), &e);
}

} // namespace uitest
