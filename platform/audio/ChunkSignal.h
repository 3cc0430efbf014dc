#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace quibaudio {

// Tells an output that waits for decoded audio (the null output's manual
// clock) that the decoders have committed chunks, so the waiter sleeps until
// enough have come, or a stream's last chunk, instead of polling. A decoder
// pays two atomic operations per chunk, and one wake-up per wait (the first
// decoder to reach the waiter's count) or when a stream ends.
class ChunkSignal {
public:
    struct Seen {
        uint64_t chunks = 0;
        uint64_t ends = 0;
    };

    // Decoder threads, after committing a chunk (`last`: the stream's last).
    void Committed(bool last) {
        if (last)
            ++ends_;
        const uint64_t n = ++count_;
        if (last || (n >= wakeAt_ && wakeAt_.exchange(UINT64_MAX) != UINT64_MAX)) {
            // The empty section orders this with the waiter's check; notifying after it
            // lets the waiter take the mutex at once instead of waking to wait for it.
            { std::lock_guard lock(mutex_); }
            changed_.notify_all();
        }
    }
    Seen Now() const { return {count_, ends_}; }
    // One waiter at a time: returns once `more` chunks, or a last chunk, were committed after
    // Now() gave `seen`, or after `limit`.
    void WaitFor(Seen seen, uint64_t more, std::chrono::microseconds limit) {
        std::unique_lock lock(mutex_);
        wakeAt_ = seen.chunks + more;
        changed_.wait_for(lock, limit,
                          [&] { return count_ >= seen.chunks + more || ends_ != seen.ends; });
        wakeAt_ = UINT64_MAX;
    }

private:
    // Sequentially consistent: a decoder that misses the waiter's wakeAt_ has
    // its count seen by the waiter's check, and the other way round; a last
    // chunk is counted in ends_ before its notification, which takes the mutex.
    std::atomic<uint64_t> count_{0};
    std::atomic<uint64_t> ends_{0};
    std::atomic<uint64_t> wakeAt_{UINT64_MAX};
    std::mutex mutex_;
    std::condition_variable changed_;
};

} // namespace quibaudio
