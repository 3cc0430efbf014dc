#pragma once

#include "playback/IntervalTimer.h"

#include <chrono>

namespace quib {

// An interval timer that fires from Poll(), for a loop without a window system.
class PolledTimer final : public IntervalTimer {
public:
    void SetInterval(int milliseconds) override {
        interval_ = std::chrono::milliseconds(milliseconds);
    }
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return enabled_; }
    void SetHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

    // Runs the handler once for every interval that has passed.
    void Poll();

private:
    using Clock = std::chrono::steady_clock;

    std::chrono::milliseconds interval_{1000};
    bool enabled_ = false;
    Clock::time_point next_;
    std::function<void()> handler_;
};

} // namespace quib
