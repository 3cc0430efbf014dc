/*
 * Sends power requests through session::Logind to a fake login manager on a private D-Bus daemon,
 * then compares what the fake received with what the callback was told. Ask turns the callback
 * into a return value by running the event loop until the answer comes. Each test gets a new bus
 * and a new fake.
 */
#include "platform/session/Logind.h"
#include "tests/platform/session/PrivateBus.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace sessiontest;

class LogindTest : public testing::Test {
protected:
    // Qt needs one application object for its event loop and keeps references to argc and argv, so
    // all of these are static and outlive the tests.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "logind-test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    // Without a daemon the tests are skipped; with one, a fake that could not register is a
    // failure.
    void SetUp() override {
        if (!bus_.Running())
            GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(fake_.Registered());
    }

    struct Outcome {
        bool ok;
        std::string error;
    };
    std::optional<Outcome> Ask(session::Logind& logind, session::PowerCall call) {
        std::optional<Outcome> outcome;
        logind.Request(call, [&](bool ok, const std::string& error) { outcome = {ok, error}; });
        // The answer may come only through the event loop. If none comes in time, the result stays
        // empty and the caller's assertion fails.
        PumpUntil([&] { return outcome.has_value(); });
        return outcome;
    }

    // Declared before the fake, which needs its address, and so destroyed after it.
    PrivateBus bus_;
    FakeLogind fake_{bus_.Address()};
};

TEST_F(LogindTest, AsksTheManagerInteractivelyAndReportsItsAnswer) {
    session::Logind logind(bus_.Address());
    struct Case {
        session::PowerCall call;
        const char* member;
        bool refuse;
    };
    for (const Case& c : {Case{session::PowerCall::Suspend, "Suspend", false},
                          Case{session::PowerCall::PowerOff, "PowerOff", false},
                          Case{session::PowerCall::PowerOff, "PowerOff", true}}) {
        fake_.refuse = c.refuse;
        // Leaves just this round's call for the size check below.
        fake_.calls.clear();
        const std::optional<Outcome> outcome = Ask(logind, c.call);
        ASSERT_TRUE(outcome.has_value()) << c.member;
        EXPECT_EQ(outcome->ok, !c.refuse) << c.member;
        if (c.refuse) {
            EXPECT_EQ(outcome->error, "not allowed");
        }
        ASSERT_EQ(fake_.calls.size(), 1u);
        EXPECT_EQ(fake_.calls[0].interface, "org.freedesktop.login1.Manager");
        EXPECT_EQ(fake_.calls[0].member, c.member);
        ASSERT_EQ(fake_.calls[0].arguments.size(), 1);
        EXPECT_EQ(fake_.calls[0].arguments[0], QVariant(true)) << "interactive, so polkit decides";
    }
}

TEST_F(LogindTest, ABusThatCannotBeReachedIsReportedAtOnce) {
    session::Logind logind("unix:path=/nonexistent/quib-no-bus");
    const std::optional<Outcome> outcome = Ask(logind, session::PowerCall::Suspend);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(outcome->ok);
    EXPECT_FALSE(outcome->error.empty());
    EXPECT_TRUE(fake_.calls.empty());
}

} // namespace
