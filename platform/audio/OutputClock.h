#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace quibaudio {

inline constexpr int kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;

// Which output frame is being heard now. The output thread reports each mix;
// any thread may ask. Between mixes the estimate advances at the output rate
// (a real-time device) or stands still (the manual null clock).
//
// After a mix that ended at output frame M at time t, the frame heard at time
// t' is M - lag + (t' - t) x rate, but never more than M - minLag: `lag` is
// what the device holds right after the mix, `minLag` what it holds at least.
class OutputClock {
public:
    void Configure(uint32_t lag, uint32_t minLag, bool realTime) {
        lag_ = lag;
        minLag_ = minLag;
        realTime_ = realTime;
    }

    // Output thread, after mixing: `mixed` frames in total so far.
    void OnMixed(uint64_t mixed) {
        mixedAtNs_.store(NowNs(), std::memory_order_relaxed);
        mixed_.store(mixed, std::memory_order_release);
    }
    uint64_t Mixed() const { return mixed_.load(std::memory_order_acquire); }

    uint64_t HeardFrame() const {
        const uint64_t mixed = Mixed();
        const int64_t lag = lag_.load(std::memory_order_relaxed);
        const int64_t minLag = minLag_.load(std::memory_order_relaxed);
        int64_t heard = int64_t(mixed) - lag;
        if (realTime_) {
            const int64_t elapsed = NowNs() - mixedAtNs_.load(std::memory_order_relaxed);
            heard += elapsed * kOutputRate / 1000000000;
        }
        heard = std::min(heard, int64_t(mixed) - minLag);
        return heard > 0 ? uint64_t(heard) : 0;
    }

private:
    static int64_t NowNs() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    std::atomic<uint64_t> mixed_{0};
    std::atomic<int64_t> mixedAtNs_{0};
    std::atomic<uint32_t> lag_{0};
    std::atomic<uint32_t> minLag_{0};
    std::atomic<bool> realTime_{false};
};

} // namespace quibaudio
