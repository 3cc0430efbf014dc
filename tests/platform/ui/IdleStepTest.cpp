/*
 * Checks that enter and leave notifications are delivered by the application's idle step and not
 * while pointer messages are processed. The fixture nests two small Hover controls in a panel, and
 * all of them write to one shared log whose order the tests compare. Tests move the pointer, run
 * the idle step and read the log.
 */
#include "UiTestSupport.h"

#include "platform/ui/ImageControl.h"
#include "platform/ui/Timer.h"

#include <QPointer>

#include <string>
#include <vector>

namespace {

using uitest::App;
using uitest::At;
using uitest::W;

// Logs its enters and leaves under its name. duringEnter runs after the enter is logged, so a test
// can act from inside the handler.
class Hover : public ui::ImageControl {
public:
    Hover(ui::Control* parent, std::vector<std::string>& log, std::string name)
        : ui::ImageControl(parent)
        , log_(log) {
        SetName(std::move(name));
    }
    void MouseEnter() override {
        log_.push_back("enter " + Name());
        if (duringEnter)
            duringEnter();
    }
    void MouseLeave() override { log_.push_back("leave " + Name()); }
    std::function<void()> duringEnter;

private:
    std::vector<std::string>& log_;
};

class UiIdleStepTest : public testing::Test {
protected:
    void SetUp() override {
        window.SetBounds(gfx::Rect::FromSize(40, 40, 200, 100));
        panel.SetBounds(gfx::Rect::FromSize(0, 0, 200, 100));
        a.SetBounds(gfx::Rect::FromSize(10, 10, 40, 20));
        b.SetBounds(gfx::Rect::FromSize(100, 10, 40, 20));
        uitest::ShowAndWait(window);
        // (180, 80) lies on the panel but outside a and b. The idle step delivers the panel's
        // enter, which is then cleared, so each test starts with the panel as the hovered control.
        uitest::EnterWindow(window, At(180, 80));
        App().RunIdleStep();
        log.clear();
    }

    ui::Window window;
    // Declared before the controls, which keep a reference to it: members are destroyed in reverse
    // order, so the log outlives them.
    std::vector<std::string> log;
    Hover panel{&window, log, "panel"};
    Hover a{&panel, log, "a"};
    Hover b{&panel, log, "b"};
};

TEST_F(UiIdleStepTest, EnterAndLeaveArriveOnlyInTheIdleStep) {
    uitest::Move(window, At(20, 15));
    App().ProcessMessages();
    EXPECT_TRUE(log.empty());
    App().RunIdleStep();
    // The panel gets a leave although a lies inside it: one control at a time counts as hovered,
    // the innermost.
    EXPECT_EQ(log, (std::vector<std::string>{"leave panel", "enter a"}));

    log.clear();
    uitest::Move(window, At(180, 80));
    App().ProcessMessages();
    EXPECT_TRUE(log.empty());
    App().RunIdleStep();
    EXPECT_EQ(log, (std::vector<std::string>{"leave a", "enter panel"}));

    log.clear();
    uitest::LeaveWindow(window);
    App().RunIdleStep();
    EXPECT_EQ(log, (std::vector<std::string>{"leave panel"}));
}

// A fade pumps messages while it runs; the pointer moving on meanwhile must not start another
// fade inside it: the leave and the next enter come after the first handler has returned.
TEST_F(UiIdleStepTest, PointerMovesDuringAPumpingHandlerAreDeliveredAfterIt) {
    a.duringEnter = [&] {
        uitest::Move(window, At(110, 15));
        App().ProcessMessages();
        // The nested idle step must deliver nothing. (110, 15) lies in b, and the outer step,
        // still running, delivers "leave a" and "enter b" once this handler has returned.
        App().RunIdleStep();
        App().ProcessMessages();
        log.push_back("enter a done");
    };
    uitest::Move(window, At(20, 15));
    App().RunIdleStep();
    EXPECT_EQ(log, (std::vector<std::string>{"leave panel", "enter a", "enter a done", "leave a",
                                             "enter b"}));
}

// Ends the process's main loop for good: ctest runs every case in a process of its own.
TEST_F(UiIdleStepTest, MainLoopRunsTheIdleStepOnceNothingIsPending) {
    if (App().Terminated())
        GTEST_SKIP() << "an earlier case in this process ended the main loop";
    ui::Timer mover(10, [&](ui::Timer& self) {
        self.SetEnabled(false);
        uitest::Move(window, At(20, 15));
    });
    // Ends the loop after two seconds if the enter never comes, so that a failure does not hang.
    ui::Timer giveUp(2000, [&](ui::Timer&) { App().Terminate(); });
    a.duringEnter = [&] { App().Terminate(); };
    // QPointer turns null when its object is destroyed, which shows whether the deferred delete
    // was carried out.
    QPointer<QObject> later = new QObject;
    later->deleteLater();
    App().Run();
    EXPECT_EQ(log, (std::vector<std::string>{"leave panel", "enter a"}));
    EXPECT_TRUE(later.isNull()) << "the main loop must carry out deleteLater()";
}

TEST_F(UiIdleStepTest, QuickEnterAndLeaveBetweenIdleStepsDeliverNothing) {
    // Only the place where the pointer rests at the idle step counts, and that is the panel again.
    uitest::Move(window, At(20, 15));
    uitest::Move(window, At(180, 80));
    App().RunIdleStep();
    EXPECT_TRUE(log.empty());
}

TEST_F(UiIdleStepTest, DestroyedControlGetsNoLeave) {
    auto* doomed = new Hover(&panel, log, "doomed");
    doomed->SetBounds(gfx::Rect::FromSize(60, 50, 20, 20));
    uitest::Flush();
    uitest::Move(window, At(65, 55));
    App().RunIdleStep();
    EXPECT_EQ(log.back(), "enter doomed");
    // The pointer still rests where the control was, so the next step enters the panel without a
    // leave for the deleted one.
    delete doomed;
    log.clear();
    App().RunIdleStep();
    EXPECT_EQ(log, (std::vector<std::string>{"enter panel"}));
}

} // namespace
