/*
 * Wraps a QTimer that runs only while it is enabled and its interval is above zero; SetInterval
 * and SetEnabled both leave that decision to Update.
 */
#include "platform/ui/Timer.h"

#include <QTimer>

namespace ui {

class Timer::Impl {
public:
    QTimer timer;
    bool enabled = false;

    // enabled is kept apart from the QTimer's own state: at interval 0 the timer stands still but
    // stays enabled, and SetInterval(20) then sets it going. start() on a running timer begins the
    // interval anew.
    void Update() {
        if (enabled && timer.interval() > 0)
            timer.start();
        else
            timer.stop();
    }
};

Timer::Timer()
    : impl_(std::make_unique<Impl>()) {
    impl_->timer.setTimerType(Qt::PreciseTimer);
    impl_->timer.setInterval(1000);
    QObject::connect(&impl_->timer, &QTimer::timeout, [this] {
        if (handler_)
            handler_(*this);
    });
}

Timer::Timer(int intervalMs, Handler handler)
    : Timer() {
    handler_ = std::move(handler);
    impl_->timer.setInterval(intervalMs);
    SetEnabled(true);
}

Timer::~Timer() = default;

int Timer::Interval() const {
    return impl_->timer.interval();
}

void Timer::SetInterval(int ms) {
    impl_->timer.setInterval(ms);
    impl_->Update();
}

bool Timer::Enabled() const {
    return impl_->enabled;
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == impl_->enabled)
        return;
    impl_->enabled = enabled;
    impl_->Update();
}

} // namespace ui
