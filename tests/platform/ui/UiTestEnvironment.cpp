/*
 * Creates the application before the first test and destroys it after the last. App may be called
 * only in between.
 */
#include "UiTestSupport.h"

#include <memory>

namespace uitest {

namespace {

int argc = 1;
char programName[] = "ui_tests";
char* argv[] = {programName, nullptr};
std::unique_ptr<ui::Application> app;

class UiEnvironment : public testing::Environment {
public:
    void SetUp() override {
#ifdef QUIB_UI_TEST_SCALE_FACTOR
        // Qt reads this variable at start-up, so it must be set before the application exists.
        qputenv("QT_SCALE_FACTOR", QUIB_UI_TEST_SCALE_FACTOR);
#endif
        app = std::make_unique<ui::Application>(argc, argv);
    }
    void TearDown() override {
        app.reset();
    }
};

const auto* const registered = testing::AddGlobalTestEnvironment(new UiEnvironment);

} // namespace

ui::Application& App() {
    return *app;
}

} // namespace uitest
