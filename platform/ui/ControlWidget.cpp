/*
 * Turns Qt events on a control's widget into calls on that control, and paints the widget from the
 * bitmap, text layer or plain colour the control offers. Events enter through event(), which
 * counts nesting in busy_ and passes them on to the handlers. A call into the control may destroy
 * it, so the press and release handlers test orphaned_ again between such calls. A click or
 * context menu needs both halves: the press arms clickArmed_ or rightArmed_, the release uses it
 * up. Posted messages come back through event() under a type of their own.
 */
#include "platform/ui/ControlWidget.h"

#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/DepthGuard.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/TextLayer.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowDrag.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace ui {

namespace {

class MessageEvent : public QEvent {
public:
    explicit MessageEvent(const Message& m)
        : QEvent(static_cast<QEvent::Type>(MessageEventType()))
        , message(m) {}
    Message message;
};

MouseButton ToButton(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return MouseButton::None;
    }
}

// Positions in skin pixels: Qt's logical coordinates already have the scale divided out;
// what is left is rounded down to the pixel that holds the point.
gfx::Point PixelOf(QPointF p) {
    // A cast alone would round toward zero: -0.5 would become 0, a pixel inside the widget, where
    // floor gives -1.
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

MouseEvent ToMouseEvent(QMouseEvent* e) {
    MouseEvent m;
    m.button = ToButton(e->button());
    m.pos = PixelOf(e->position());
    m.screenPos = PixelOf(e->globalPosition());
    m.shift = ToShiftState(e->modifiers(), e->buttons());
    return m;
}

std::vector<std::string> LocalPaths(const QMimeData* mime) {
    std::vector<std::string> paths;
    if (!mime)
        return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths.push_back(ToStdString(url.toLocalFile()));
    return paths;
}

} // namespace

int MessageEventType() {
    // Registered once, on first use: the posted event and the test in event() must see the same
    // number.
    static const int type = QEvent::registerEventType();
    return type;
}

void PostMessageEvent(QWidget& target, const Message& message) {
    // Delivery comes after this call has returned, so the event holds a copy of the message. Qt
    // takes ownership and deletes it, which is why it comes from new.
    QCoreApplication::postEvent(&target, new MessageEvent(message));
}

ControlWidget::ControlWidget(Control& owner, bool topLevel)
    : QWidget(nullptr, topLevel ? Qt::Window | Qt::FramelessWindowHint : Qt::Widget)
    , owner_(owner)
    , topLevel_(topLevel) {
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    // Promises Qt that paintEvent covers every pixel it is asked for. Child widgets make no such
    // promise, since a control with neither bitmap nor fill paints nothing.
    if (topLevel)
        setAttribute(Qt::WA_OpaquePaintEvent);
}

bool ControlWidget::event(QEvent* e) {
    // Must stay ahead of the guard: its destructor would otherwise count busy_ down in an object
    // that is already gone.
    if (e->type() == QEvent::DeferredDelete)
        return QWidget::event(e); // deletes this
    const DepthGuard busy(busy_);
    if (e->type() == MessageEventType()) {
        if (!orphaned_)
            if (auto* window = dynamic_cast<Window*>(&owner_))
                window->MessageReceived(static_cast<MessageEvent*>(e)->message);
        return true;
    }
    if (e->type() == QEvent::WindowStateChange && !orphaned_)
        NoteWindowState(static_cast<QWindowStateChangeEvent*>(e)->oldState());
    if (e->type() == QEvent::WindowUnblocked && isWindow() && !orphaned_)
        if (Application* app = Application::Current())
            app->HoverFromPointer(); // a modal dialog has closed
    return QWidget::event(e);
}

void ControlWidget::NoteWindowState(Qt::WindowStates old) {
    Application* app = Application::Current();
    // By the time this event arrives isMinimized() gives the new state, so the old one has to come
    // from the event. Going from maximized to normal does not count as a restore.
    if (app && app->MainWindow() == &owner_ && (old & Qt::WindowMinimized) && !isMinimized())
        app->MainWindowRestored();
}

void ControlWidget::paintEvent(QPaintEvent* e) {
    if (orphaned_)
        return;
    // The flag is cleared before the call, so that a request raised during the painting is not
    // wiped out afterwards.
    if (owner_.paintPending_) {
        owner_.paintPending_ = false;
        owner_.PaintRequested();
    }
    const gfx::Bitmap* shown = owner_.ShownBitmap();
    if (!shown || shown->Empty()) {
        if (const std::optional<gfx::Color> fill = owner_.ShownFill())
            PaintFill(e->rect() & rect(), *fill);
        return;
    }
    // Clipped to the bitmap as well, because OpaqueCopy reads its rows directly and must not run
    // past their ends.
    const QRect area = e->rect() & QRect(0, 0, shown->Width(), shown->Height());
    if (area.isEmpty())
        return;
    QPainter painter(this);
    // No smoothing: on a high-DPI screen every skin pixel becomes a block of whole pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const auto* top = static_cast<const ControlWidget*>(window());
    TextLayer* text = owner_.ShownTextLayer();
    if (!top->paintShape_) {
        painter.drawImage(area.topLeft(), WrapBitmap(*shown), area);
        if (text)
            text->Paint(painter, *shown, area, nullptr);
        return;
    }
    // The shape is in the top-level's pixels and the painter in this widget's. For a widget at
    // (30, 10) in the window, the shape's point (35, 12) becomes (5, 2).
    const QRegion shape = top->paintShape_->translated(-mapTo(window(), QPoint(0, 0)));
    painter.setClipRegion(shape);
    painter.drawImage(area.topLeft(), OpaqueCopy(*shown, area), QRect(QPoint(0, 0), area.size()));
    if (text)
        text->Paint(painter, *shown, area, &shape);
}

void ControlWidget::PaintFill(const QRect& area, gfx::Color color) {
    if (area.isEmpty())
        return;
    QPainter painter(this);
    const auto* top = static_cast<const ControlWidget*>(window());
    if (top->paintShape_)
        painter.setClipRegion(top->paintShape_->translated(-mapTo(window(), QPoint(0, 0))));
    painter.fillRect(area, QColor(gfx::ToPixel(color)));
}

// The bitmaps leave the alpha byte 0, which an opaque surface ignores but a translucent one
// would take as "transparent": copied with it set, into a buffer kept between paints.
const QImage& ControlWidget::OpaqueCopy(const gfx::Bitmap& shown, const QRect& area) {
    // Each side grows on its own and never shrinks: 100x20 followed by 40x50 gives 100x50. Only
    // the top left part of the area's size is filled, so callers must pass that size as the source
    // rectangle.
    if (opaqueScratch_.width() < area.width() || opaqueScratch_.height() < area.height())
        opaqueScratch_ = QImage(std::max(area.width(), opaqueScratch_.width()),
                                std::max(area.height(), opaqueScratch_.height()),
                                QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < area.height(); ++y) {
        const std::uint32_t* from = shown.Row(area.top() + y) + area.left();
        auto* to = reinterpret_cast<std::uint32_t*>(opaqueScratch_.scanLine(y));
        // 0x00336699 becomes 0xff336699; at full alpha the premultiplied format holds the same
        // colour values.
        for (int x = 0; x < area.width(); ++x)
            to[x] = from[x] | 0xff000000u;
    }
    return opaqueScratch_;
}

void ControlWidget::Press(QMouseEvent* e, bool doubleClick) {
    e->accept();
    if (orphaned_)
        return;
    TakeFocusOnPress();
    MouseEvent m = ToMouseEvent(e);
    if (m.button == MouseButton::Right)
        rightArmed_ = true;
    if (m.button != MouseButton::Left) {
        owner_.MouseDown(m);
        return;
    }
    // Qt sends a double click in place of the second press, and a second release still follows.
    // Disarming here keeps that release from clicking, so the control gets Click, then
    // DoubleClick. A control that does not take double clicks falls to the other branch and gets
    // two Clicks.
    if (doubleClick && owner_.DoubleClicks()) {
        clickArmed_ = false;
        m.shift.doubleClick = true;
        owner_.DoubleClick();
        if (orphaned_)
            return;
    } else {
        clickArmed_ = true;
    }
    owner_.MouseDown(m);
}

// A press makes the window the keyboard's target, also where no window manager gives the
// focus: a control that takes the focus itself keeps it, otherwise the window gets it.
void ControlWidget::TakeFocusOnPress() {
    QWidget* top = window();
    if (!top->isActiveWindow())
        top->activateWindow();
    if (focusPolicy() & Qt::ClickFocus)
        return;
    // Only when nothing in the window has the focus yet, so pressing a control that takes no focus
    // leaves, say, an edit field its keyboard input.
    if (!top->focusWidget())
        top->setFocus(Qt::MouseFocusReason);
}

void ControlWidget::mousePressEvent(QMouseEvent* e) {
    Press(e, false);
}
void ControlWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    Press(e, true);
}

// The constructor's mouse tracking brings moves here with no button held too. While a button is
// down Qt keeps sending moves to the pressed widget, even from outside it, so those do not count
// as entering.
void ControlWidget::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    if (orphaned_)
        return;
    const MouseEvent m = ToMouseEvent(e);
    // A move tells what the pointer is over also where no enter came (after a modal loop).
    if (e->buttons() == Qt::NoButton && rect().contains(e->position().toPoint()))
        if (Application* app = Application::Current())
            app->NoteEntered(&owner_);
    SyncFromPointer(owner_, m.pos, m.screenPos);
    owner_.MouseMove(m);
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (orphaned_)
        return;
    const MouseEvent m = ToMouseEvent(e);
    // The release comes to the pressed widget wherever the pointer is by then; dragging off before
    // letting go therefore cancels the click or the menu.
    const bool inside =
        rect().contains(e->position().toPoint()) && owner_.ClientRect().Contains(m.pos);
    if (m.button == MouseButton::Left && clickArmed_) {
        // Disarmed before the call, since Click may run a modal loop or destroy the control.
        clickArmed_ = false;
        if (inside)
            owner_.Click();
        if (orphaned_)
            return;
    }
    owner_.MouseUp(m);
    if (orphaned_)
        return;
    if (m.button == MouseButton::Right && rightArmed_) {
        rightArmed_ = false;
        if (inside && owner_.ContextMenu())
            owner_.ContextMenu()->Popup(PixelOf(e->globalPosition()));
    }
}

void ControlWidget::enterEvent(QEnterEvent*) {
    if (!orphaned_)
        if (Application* app = Application::Current())
            app->NoteEntered(&owner_);
}

void ControlWidget::leaveEvent(QEvent*) {
    if (!orphaned_)
        if (Application* app = Application::Current())
            app->NoteLeft(&owner_);
}

void ControlWidget::wheelEvent(QWheelEvent* e) {
    if (orphaned_)
        return;
    // A full wheel notch is 120, but fine-grained devices send less, so the rest is carried over.
    // Three deltas of 50 add up to 150: one step, with 30 kept. Division truncates toward zero, so
    // -150 gives -1 step and keeps -30.
    wheelRemainder_ += e->angleDelta().y();
    const int steps = wheelRemainder_ / 120;
    wheelRemainder_ %= 120;
    // Accepted although nothing happens yet: otherwise Qt would offer the fraction to the parent
    // widget, which would add it to its own remainder.
    if (steps == 0) {
        e->accept();
        return;
    }
    WheelEvent w;
    w.steps = steps;
    w.pos = PixelOf(e->position());
    w.shift = ToShiftState(e->modifiers(), e->buttons());
    const bool handled = owner_.MouseWheel(w);
    // An event left unaccepted goes on to the parent widget. If the handler destroyed the control,
    // it stops here.
    e->setAccepted(handled || orphaned_);
}

void ControlWidget::keyPressEvent(QKeyEvent* e) {
    if (orphaned_)
        return;
    KeyEvent k;
    k.key = ToKey(e->key());
    // Key_C gives 'C' whether or not Shift is held; what was actually typed is in k.text.
    if (k.key == Key::Letter)
        k.letter = static_cast<char>('A' + (e->key() - Qt::Key_A));
    k.text = ToStdString(e->text());
    k.shift = ToShiftState(e->modifiers(), Qt::NoButton);
    const bool handled = owner_.KeyDown(k);
    e->setAccepted(handled || orphaned_);
}

void ControlWidget::dragEnterEvent(QDragEnterEvent* e) {
    if (!orphaned_ && e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void ControlWidget::dragMoveEvent(QDragMoveEvent* e) {
    if (!orphaned_ && e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void ControlWidget::dropEvent(QDropEvent* e) {
    if (orphaned_)
        return;
    // Dragging accepts URLs of any kind, but only local files are kept here. A dropped web link
    // leaves the list empty and the callback is not run.
    std::vector<std::string> paths = LocalPaths(e->mimeData());
    e->acceptProposedAction();
    if (!paths.empty() && owner_.OnFilesDropped)
        owner_.OnFilesDropped(owner_, paths, PixelOf(e->position()));
}

void ControlWidget::moveEvent(QMoveEvent*) {
    TopLevelGeometryChanged();
}
void ControlWidget::resizeEvent(QResizeEvent*) {
    TopLevelGeometryChanged();
}

// A top-level window moved or resized by someone else than the program (the window manager,
// a system move): the change still goes through the window's bounds hook, after the fact.
void ControlWidget::TopLevelGeometryChanged() {
    if (orphaned_ || !topLevel_)
        return;
    auto* window = dynamic_cast<Window*>(&owner_);
    if (!window || window->applyingBounds_)
        return;
    const gfx::Rect now = ToRect(geometry());
    if (now == window->Bounds())
        return;
    if (ProgramMovesIgnored())
        window->AcceptBounds(now);
    else
        window->ApplyBounds(now);
}

void ControlWidget::closeEvent(QCloseEvent* e) {
    // Keeps Qt from hiding the widget by itself; whether and how the window closes is left to
    // Window::Close.
    e->ignore();
    if (orphaned_)
        return;
    if (auto* window = dynamic_cast<Window*>(&owner_))
        window->Close();
}

} // namespace ui
