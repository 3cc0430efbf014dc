#pragma once

#include "playback/IntervalTimer.h"

#include <functional>
#include <memory>

namespace quib {

// The 20 ms timer that fades the previous stream out; created disabled, each
// tick runs the fade step it was given.
class FadeStepTimer {
public:
    static constexpr int kIntervalMs = 20;

    FadeStepTimer(std::unique_ptr<IntervalTimer> timer, std::function<void()> fadeStep);

    void SetEnabled(bool enabled) { timer_->SetEnabled(enabled); }
    // The time between fade steps (kIntervalMs unless the cross-fade length is changed).
    void SetInterval(int milliseconds) { timer_->SetInterval(milliseconds); }
    bool Enabled() const { return timer_->Enabled(); }

private:
    std::unique_ptr<IntervalTimer> timer_;
};

} // namespace quib
