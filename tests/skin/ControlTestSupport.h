#pragma once

#include "platform/gfx/BmpCodec.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace quibtest {

inline std::unique_ptr<ui::Application>& AppHolder() {
    static std::unique_ptr<ui::Application> app;
    return app;
}

// The test program's one application object, made on first use.
inline ui::Application& App() {
    static int argc = 1;
    static char name[] = "skin-controls-test";
    static char* argv[] = {name, nullptr};
    if (!AppHolder())
        AppHolder() = std::make_unique<ui::Application>(argc, argv);
    return *AppHolder();
}

// Ends the application after the last test, while Qt is still whole (a static application
// would be destroyed after Qt's own statics at exit).
class AppEnvironment : public testing::Environment {
public:
    void TearDown() override { AppHolder().reset(); }
};
inline testing::Environment* const kAppEnvironment =
    testing::AddGlobalTestEnvironment(new AppEnvironment);

// A folder of its own for one test's pictures, removed afterwards.
class TempDir {
public:
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("quib-skin-" + std::to_string(::getpid()) + "-" + std::to_string(++count_));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const gfx::Bitmap& picture) const {
        gfx::WriteBmpFile(File(name), picture);
        return File(name);
    }

private:
    std::filesystem::path path_;
    static inline int count_ = 0;
};

// Handles events until done() holds or a generous deadline passes.
inline bool PumpUntil(const std::function<bool()>& done, int maxMs = 2000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        App().ProcessMessages();
        QTest::qWait(1);
    }
    return true;
}

// A shown borderless window to put controls on.
inline std::unique_ptr<ui::Window> ShownWindow(int width = 300, int height = 200) {
    App();
    auto window = std::make_unique<ui::Window>();
    window->SetBounds({100, 100, 100 + width, 100 + height});
    window->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window->Widget().window()));
    return window;
}

inline QWidget* W(ui::Control& c) {
    return &c.Widget();
}

// Real input: the pointer goes onto the control (Qt notes what it is over) and the main
// loop's idle step then delivers enter and leave.
inline void MoveTo(ui::Control& c, int x, int y, bool idle = true) {
    QTest::mouseMove(W(c), QPoint(x, y));
    App().ProcessMessages();
    if (idle)
        App().RunIdleStep();
}

inline void Press(ui::Control& c, int x, int y) {
    QTest::mousePress(W(c), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}
inline void Release(ui::Control& c, int x, int y) {
    QTest::mouseRelease(W(c), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}
inline void Click(ui::Control& c, int x, int y) {
    Press(c, x, y);
    Release(c, x, y);
}
// A move with the left button held, as a drag sends it.
inline void DragMove(ui::Control& c, int x, int y) {
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), W(c)->mapToGlobal(QPointF(x, y)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(W(c), &move);
}

} // namespace quibtest
