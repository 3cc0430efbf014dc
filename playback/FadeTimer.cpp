/*
 * Switches the given timer off, then sets its interval and the step it will run.
 */
#include "playback/FadeTimer.h"

namespace quib {

TFadeTimer::TFadeTimer(std::unique_ptr<IntervalTimer> timer, std::function<void()> fadeStep)
    : timer_(std::move(timer)) {
    timer_->SetEnabled(false);
    timer_->SetInterval(kIntervalMs);
    timer_->SetHandler(std::move(fadeStep));
}

} // namespace quib
