/*
 * Disables the timer before setting its interval and handler, so no tick arrives half set up.
 */
#include "playback/FadeStepTimer.h"

namespace quib {

FadeStepTimer::FadeStepTimer(std::unique_ptr<IntervalTimer> timer, std::function<void()> fadeStep)
    : timer_(std::move(timer)) {
    timer_->SetEnabled(false);
    timer_->SetInterval(kIntervalMs);
    timer_->SetHandler(std::move(fadeStep));
}

} // namespace quib
