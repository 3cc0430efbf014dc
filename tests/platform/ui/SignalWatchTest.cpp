#include "UiTestSupport.h"

#include "platform/ui/SignalWatch.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <csignal>

namespace {

// Handles events until done() holds or a generous deadline passes.
bool PumpUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000)
        uitest::App().ProcessMessages();
    return done();
}

TEST(UiSignalWatch, SignalsBecomeCallsOnTheUiThreadAlsoInsideANestedLoop) {
    int calls = 0;
    const ui::SignalWatch watch({SIGHUP, SIGUSR2}, [&] { ++calls; });
    std::raise(SIGHUP);
    EXPECT_EQ(calls, 0) << "not from the signal handler itself";
    ASSERT_TRUE(PumpUntil([&] { return calls == 1; }));

    // A dialog's own loop runs the handler too: a signal during a message box still acts.
    QEventLoop nested;
    QTimer::singleShot(0, [] { std::raise(SIGUSR2); });
    QTimer::singleShot(2000, &nested, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (calls == 2)
            nested.quit();
    });
    poll.start(1);
    nested.exec();
    EXPECT_EQ(calls, 2);

    // Signals that come together before the loop gets to them are one call.
    std::raise(SIGHUP);
    std::raise(SIGHUP);
    ASSERT_TRUE(PumpUntil([&] { return calls >= 3; }));
    uitest::App().ProcessMessages();
    EXPECT_EQ(calls, 3);
}

} // namespace
