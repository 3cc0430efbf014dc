/*
 * Runs timers against the real clock, counting the ticks that arrive while a test handles events
 * for a set time. Ticks are delivered through the event loop, so between calls of PumpFor the
 * counts stand still.
 */
#include "UiTestSupport.h"

#include "platform/ui/Timer.h"

#include <QElapsedTimer>

namespace {

void PumpFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        uitest::App().ProcessMessages();
}

TEST(UiTimer, TicksAtItsIntervalUntilDisabled) {
    int ticks = 0;
    ui::Timer timer(20, [&](ui::Timer&) { ++ticks; });
    EXPECT_TRUE(timer.Enabled());
    PumpFor(210);
    // 10 ticks are due; a loaded machine may lose some, never gain.
    EXPECT_GE(ticks, 5);
    EXPECT_LE(ticks, 11);
    timer.SetEnabled(false);
    const int stopped = ticks;
    PumpFor(60);
    EXPECT_EQ(ticks, stopped);
}

TEST(UiTimer, HandlerCanStopItsOwnTimer) {
    int ticks = 0;
    ui::Timer timer(5, [&](ui::Timer& self) {
        ++ticks;
        self.SetEnabled(false);
    });
    PumpFor(60);
    EXPECT_EQ(ticks, 1);
}

TEST(UiTimer, DefaultTimerIsStoppedAndAZeroIntervalNeverFires) {
    int ticks = 0;
    ui::Timer timer;
    timer.SetHandler([&](ui::Timer&) { ++ticks; });
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    // A plain QTimer with interval 0 fires on every pass of the event loop; here it must stay
    // silent even when enabled.
    timer.SetInterval(0);
    timer.SetEnabled(true);
    PumpFor(30);
    EXPECT_EQ(ticks, 0);
}

} // namespace
