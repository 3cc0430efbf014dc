#pragma once

#include <functional>
#include <memory>

namespace ui {

// A UI-thread timer, precise to a few milliseconds (20 ms ticks stay 20 ms). Its handler runs
// on the UI thread, also inside ProcessMessages.
class Timer {
public:
    using Handler = std::function<void(Timer&)>;

    // Stopped, interval 1000 ms.
    Timer();
    // Running from now on.
    Timer(int intervalMs, Handler handler);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    int Interval() const;
    // Restarts the count when the timer runs.
    void SetInterval(int ms);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    void SetHandler(Handler handler) { handler_ = std::move(handler); }

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
    Handler handler_;
};

} // namespace ui
