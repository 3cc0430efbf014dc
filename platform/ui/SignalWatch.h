#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

namespace ui {

// Unix signals (SIGTERM, SIGHUP, SIGINT…) turned into a call on the UI thread. The signal
// handler only writes a byte into a pipe whose reading end the event loop watches, also inside
// dialogs and message boxes, so nothing has to poll a flag. One watch at a time in a process;
// destroying it gives the signals their default handling back. UI thread only.
class SignalWatch {
public:
    // Throws std::system_error when the pipe cannot be made.
    SignalWatch(std::initializer_list<int> numbers, std::function<void()> handler);
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;
    ~SignalWatch();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace ui
