#include "platform/ui/Application.h"

#include "platform/ui/Control.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/DepthGuard.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <fontconfig/fontconfig.h>

namespace ui {

namespace {

Application* current = nullptr;

// The X11 platform's backing store, over shared memory, asks the server for a round trip
// before every paint of a region it has just flushed: the visualisation box and the info bar
// are painted 50 times a second, so that was 50 waits on the server a second, each a sleep
// and a wake-up of the UI thread. Without shared memory the few small pictures go over the
// connection and no paint waits. The switch is read once, when the connection opens, and is
// taken back afterwards so that programs started from here do not inherit it; a user's own
// QT_XCB_NO_MITSHM is left alone.
class ShmOffForConnection {
public:
    ShmOffForConnection()
        : set_(std::getenv("QT_XCB_NO_MITSHM") == nullptr &&
               setenv("QT_XCB_NO_MITSHM", "1", 1) == 0) {}
    ~ShmOffForConnection() {
        if (set_)
            unsetenv("QT_XCB_NO_MITSHM");
    }
    ShmOffForConnection(const ShmOffForConnection&) = delete;
    ShmOffForConnection& operator=(const ShmOffForConnection&) = delete;

private:
    bool set_;
};

} // namespace

class Application::QtApp {
public:
    // Reading the font configuration (some sixty files and the caches) is the slowest part
    // of the first text Qt draws; it runs beside the application's own start instead of
    // on the UI thread when the first window is painted. Fontconfig makes its default
    // configuration once, whichever thread asks first.
    std::thread fontConfiguration{[] { FcInit(); }};
    std::unique_ptr<QApplication> app;
    // On a desktop platform the first window shown makes Qt's accessibility bridge connect
    // to the session bus (where no bus address is set, after starting dbus-launch to find
    // one), and the UI thread waits for it. The connection is made here, beside the start,
    // and shared.
    std::thread sessionBus;
};

Application::Application(int& argc, char** argv)
    : qt_(std::make_unique<QtApp>()) {
    if (current)
        throw std::logic_error("ui::Application: a process has one application object");
    if (!QCoreApplication::instance()) {
        // Skins are pixel art: a whole factor keeps every skin pixel a block of whole pixels.
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::Round);
        const ShmOffForConnection shmOff;
        qt_->app = std::make_unique<QApplication>(argc, argv);
        const QString platform = QGuiApplication::platformName();
        if (platform == "xcb" || platform.startsWith("wayland"))
            qt_->sessionBus = std::thread([] { QDBusConnection::sessionBus(); });
    }
    QGuiApplication::setQuitOnLastWindowClosed(false);
    current = this;
}

Application::~Application() {
    current = nullptr;
    qt_->fontConfiguration.join();
    if (qt_->sessionBus.joinable())
        qt_->sessionBus.join();
    qt_->app.reset();
}

Application* Application::Current() {
    return current;
}

void Application::SetTitle(std::string title) {
    title_ = std::move(title);
}

void Application::SetIcon(const std::vector<gfx::Bitmap>& pictures) {
    QIcon icon;
    for (const gfx::Bitmap& picture : pictures) {
        if (picture.Empty())
            continue;
        QImage image = WrapBitmap(picture).convertToFormat(QImage::Format_ARGB32);
        const QRgb key = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (row[x] == key)
                    row[x] = qRgba(0, 0, 0, 0);
        }
        icon.addPixmap(QPixmap::fromImage(image));
    }
    QApplication::setWindowIcon(icon);
}

void Application::Run() {
    while (!terminated_) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // processEvents leaves deleteLater() requests alone outside a QEventLoop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RunIdleStep();
    }
}

void Application::ProcessMessages() {
    DepthGuard guard(pumpDepth_);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Application::RunIdleStep() {
    if (pumpDepth_ > 0 || inIdle_)
        return;
    inIdle_ = true;
    // A handler may pump and the pointer may move on meanwhile: keep going until the control
    // that last got an enter is the one under the pointer.
    while (entered_ != hovered_) {
        if (Control* old = entered_) {
            entered_ = nullptr;
            old->MouseLeave();
            continue;
        }
        entered_ = hovered_;
        entered_->MouseEnter();
    }
    inIdle_ = false;
}

void Application::Terminate() {
    terminated_ = true;
}

void Application::Minimize() {
    minimized_.clear();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (auto* widget = dynamic_cast<ControlWidget*>(w);
            widget && &widget->Owner() != mainWindow_)
            minimized_.push_back(&widget->Owner());
        w->showMinimized();
    }
}

void Application::MainWindowRestored() {
    std::vector<Control*> windows;
    windows.swap(minimized_);
    for (Control* window : windows)
        if (window->Widget().isMinimized())
            window->Widget().showNormal();
}

void Application::Raise() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (w->isMinimized())
            w->showNormal();
        w->raise();
    }
    if (mainWindow_)
        mainWindow_->Widget().window()->activateWindow();
}

int Application::ScaleFactor() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    return std::max(1, static_cast<int>(std::lround(screen->devicePixelRatio())));
}

void Application::NoteEntered(Control* control) {
    hovered_ = control;
}

void Application::NoteLeft(Control* control) {
    if (hovered_ == control)
        hovered_ = control->Parent();
}

void Application::HoverFromPointer() {
    hovered_ = nullptr;
    for (QWidget* w = QApplication::widgetAt(QCursor::pos()); w != nullptr; w = w->parentWidget())
        if (auto* widget = dynamic_cast<ControlWidget*>(w); widget && !widget->Orphaned()) {
            hovered_ = &widget->Owner();
            return;
        }
}

void Application::ControlGone(Control* control) {
    if (hovered_ == control)
        hovered_ = control->Parent();
    if (entered_ == control)
        entered_ = nullptr;
    std::erase(minimized_, control);
}

} // namespace ui
