#pragma once

#include <functional>

namespace quib {

// A UI-thread timer as the player needs one; the UI layer provides the real
// one, tests a timer they fire by hand.
class IntervalTimer {
public:
    virtual ~IntervalTimer() = default;
    virtual void SetInterval(int milliseconds) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
    // The handler runs on the UI thread at every tick while enabled.
    virtual void SetHandler(std::function<void()> handler) = 0;
};

} // namespace quib
