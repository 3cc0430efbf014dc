/*
 * Keeps one ui::Application alive from before the first test until after the last, built from a
 * made-up command line that holds just a program name.
 */
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int argc = 1;
char programName[] = "ShellWindowsTest";
char* argv[] = {programName, nullptr};

class ShellEnvironment : public testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<ui::Application>(argc, argv); }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<ui::Application> app_;
};

// googletest takes ownership of the environment and deletes it, so nothing here may.
const auto* const registered = testing::AddGlobalTestEnvironment(new ShellEnvironment);

} // namespace
