#pragma once

// The Qt widget under every Control. Only platform/ui's .cpp files, its tests and the window
// classes include this header.

#include "platform/gfx/Color.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <optional>

namespace ui {

class Control;
}
namespace gfx {
class Bitmap;
}
namespace ui {

class ControlWidget : public QWidget {
public:
    ControlWidget(Control& owner, bool topLevel);

    Control& Owner() const { return owner_; }
    bool TopLevel() const { return topLevel_; }
    // The control is being destroyed: from now on no event reaches it.
    void Orphan() { orphaned_ = true; }
    bool Orphaned() const { return orphaned_; }
    // Inside one of its own event handlers (a handler may destroy the control).
    bool Busy() const { return busy_ > 0; }

    // A translucent top-level's shape, in its own pixels: every widget on it paints only
    // inside, so the pixels outside stay fully transparent where masks are not honoured.
    void SetPaintShape(std::optional<QRegion> shape) { paintShape_ = std::move(shape); }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Press(QMouseEvent* e, bool doubleClick);
    void PaintFill(const QRect& area, gfx::Color color);
    const QImage& OpaqueCopy(const gfx::Bitmap& shown, const QRect& area);
    void NoteWindowState(Qt::WindowStates old);
    void TakeFocusOnPress();
    void TopLevelGeometryChanged();

    Control& owner_;
    bool topLevel_;
    bool orphaned_ = false;
    int busy_ = 0;
    bool clickArmed_ = false;
    bool rightArmed_ = false;
    int wheelRemainder_ = 0;
    std::optional<QRegion> paintShape_;
    QImage opaqueScratch_;
};

struct Message;

// The custom event that carries a posted Message.
int MessageEventType();
// Thread-safe.
void PostMessageEvent(QWidget& target, const Message& message);

} // namespace ui
