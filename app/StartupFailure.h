#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace quib {

// The audio library found no sound output; what() is the library's reason.
class NoSoundOutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one box of a start that cannot go on: its caption and text.
struct StartupFailureBox {
    std::string caption;
    std::string text;
};

// What the user is told: the cause (the file and the reason for a skin picture or a
// plug-in; the library's reason and the way to start without sound for a missing output).
StartupFailureBox DescribeStartupFailure(const std::exception& failure);

// Shows that box (through showBox) and writes the line to stderr that a terminal user sees;
// the audio library has written its own line for a missing output. Returns the exit status, 1.
// UI thread; the application object must still exist.
int ReportStartupFailure(const std::exception& failure,
                         const std::function<void(const StartupFailureBox&)>& showBox);
// The same with a real message box.
int ReportStartupFailure(const std::exception& failure);

} // namespace quib
