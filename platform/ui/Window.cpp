/*
 * Builds a top-level window on a control's widget and manages its flags, bounds, shape and
 * closing. SetBounds lets BoundsChanging alter the proposed rectangle first, while AcceptBounds
 * takes it as it is; both keep applyingBounds_ set during the change. A shape becomes the widget's
 * mask and, for borderless windows on Wayland, also a paint shape over a translucent background.
 * Closing the main window ends the application.
 */
#include "platform/ui/Window.h"

#include "platform/gfx/KeyShape.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/WindowDrag.h"

#include <QGuiApplication>
#include <QRegion>

#include <vector>

namespace ui {

namespace {

constexpr gfx::Rect kInitialBounds{0, 0, 320, 240};

bool ShapeMasksIgnored() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QRegion RegionOf(const gfx::KeyShape& shape) {
    // Each run becomes a rectangle one row high. x2 is exclusive: a run from 3 to 7 is 4 wide and
    // covers columns 3 to 6.
    std::vector<QRect> rows;
    rows.reserve(shape.AllRuns().size());
    for (int y = 0; y < shape.Height(); ++y)
        for (const gfx::KeyShape::Run& run : shape.Runs(y))
            rows.emplace_back(run.x1, y, run.x2 - run.x1, 1);
    QRegion region;
    // Rows of sorted, separate runs are already y-x banded, so Qt takes them in one pass.
    region.setRects(rows.data(), static_cast<int>(rows.size()));
    return region;
}

} // namespace

Window::Window(WindowStyle style)
    : CustomControl(nullptr, true)
    , style_(style) {
    ApplyFlags();
    Control::SetBounds(kInitialBounds);
    if (style_ == WindowStyle::Borderless && ShapeMasksIgnored())
        UseTranslucentShape();
}

Window::~Window() {
    // The application must not keep a pointer to a destroyed main window; there may also be no
    // application any more.
    if (Application* app = Application::Current(); app && app->MainWindow() == this)
        app->SetMainWindow(nullptr);
}

void Window::ApplyFlags() {
    Qt::WindowFlags flags =
        style_ == WindowStyle::Tool
            ? Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            : Qt::Window | Qt::FramelessWindowHint;
    if (stayOnTop_)
        flags |= Qt::WindowStaysOnTopHint;
    Widget().setWindowFlags(flags);
}

void Window::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    Widget().setWindowTitle(ToQString(caption_));
}

void Window::SetBounds(const gfx::Rect& bounds) {
    ApplyBounds(bounds);
}

void Window::ApplyBounds(const gfx::Rect& proposed) {
    gfx::Rect bounds = proposed;
    BoundsChanging(bounds);
    applyingBounds_ = true;
    Control::SetBounds(bounds);
    applyingBounds_ = false;
}

void Window::AcceptBounds(const gfx::Rect& bounds) {
    applyingBounds_ = true;
    Control::SetBounds(bounds);
    applyingBounds_ = false;
}

void Window::BoundsChanging(gfx::Rect&) {}

void Window::SetVisible(bool visible) {
    // Both are needed: a control can be marked visible while its widget is not on the screen yet,
    // and showing it then still counts as a new appearance. A repeated call on a shown window
    // neither raises it nor calls WindowShown.
    const bool wasVisible = Visible() && Widget().isVisible();
    Control::SetVisible(visible);
    if (visible && !wasVisible) {
        Widget().raise();
        WindowShown();
    }
}

void Window::SetShape(const gfx::KeyShape& shape) {
    QRegion region = RegionOf(shape);
    // Qt reads an empty region as "no mask"; a shape without pixels must hide everything.
    if (region.isEmpty())
        region = QRegion(-1, -1, 1, 1);
    if (translucentShape_) {
        Widget().SetPaintShape(region);
        Widget().update();
    }
    Widget().setMask(region);
}

void Window::ClearShape() {
    Widget().SetPaintShape(std::nullopt);
    Widget().clearMask();
}

void Window::UseTranslucentShape() {
    translucentShape_ = true;
    Widget().setAttribute(Qt::WA_TranslucentBackground);
}

void Window::SetStayOnTop(bool onTop) {
    if (onTop == stayOnTop_)
        return;
    stayOnTop_ = onTop;
    // Must be read before ApplyFlags, because changing the flags of a visible window makes Qt hide
    // it. The bounds are set again and the window is shown only if it was before.
    const bool shown = Widget().isVisible();
    ApplyFlags();
    Widget().setGeometry(ToQRect(Bounds()));
    if (shown)
        Widget().show();
}

bool Window::IsMainWindow() const {
    const Application* app = Application::Current();
    return app && app->MainWindow() == this;
}

void Window::Close() {
    // What the program keeps of its windows' positions must be where they really are.
    if (IsMainWindow())
        SyncWindowsWithWindowSystem();
    // Starts as true, so that without a handler the close goes ahead. A refusal returns before
    // anything is hidden.
    bool allow = true;
    if (OnCloseQuery)
        OnCloseQuery(*this, allow);
    if (!allow)
        return;
    Hide();
    if (IsMainWindow())
        Application::Current()->Terminate();
}

void Window::PostMessage(int id, std::intptr_t wParam, std::intptr_t lParam) {
    PostMessageEvent(Widget(), Message{id, wParam, lParam});
}

void Window::MessageReceived(const Message& message) {
    if (OnMessage)
        OnMessage(*this, message);
}

void Window::WindowShown() {
    if (OnShow)
        OnShow(*this);
}

} // namespace ui
