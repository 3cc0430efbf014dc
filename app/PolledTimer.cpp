/*
 * Fires a steady-clock timer from calls to Poll.
 */
#include "app/PolledTimer.h"

namespace quib {

void PolledTimer::SetEnabled(bool enabled) {
    if (enabled && !enabled_)
        next_ = Clock::now() + interval_;
    enabled_ = enabled;
}

void PolledTimer::Poll() {
    while (enabled_ && handler_ && Clock::now() >= next_) {
        // Counted from the due time, not from now, so late polls catch up.
        next_ += interval_;
        handler_();
    }
}

} // namespace quib
