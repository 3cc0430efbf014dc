#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace quibaudio {

// Tells an output that waits for decoded audio (the null output's manual
// clock) that the decoders have committed chunks, so the waiter sleeps until
// enough have come instead of polling. A decoder pays two atomic operations
// per chunk, and a wake-up only when the waiter's count is reached.
class ChunkSignal {
public:
    // Decoder threads, after committing a chunk.
    void Committed() {
        const uint64_t n = ++count_;
        if (n >= wakeAt_) {
            std::lock_guard lock(mutex_);
            changed_.notify_all();
        }
    }
    uint64_t Count() const { return count_; }
    // One waiter at a time: returns once `more` chunks were committed after
    // Count() gave `seen`, or after `limit`.
    void WaitFor(uint64_t seen, uint64_t more, std::chrono::microseconds limit) {
        std::unique_lock lock(mutex_);
        wakeAt_ = seen + more;
        changed_.wait_for(lock, limit, [&] { return count_ >= seen + more; });
        wakeAt_ = UINT64_MAX;
    }

private:
    // Sequentially consistent: a decoder that misses the waiter's wakeAt_ has
    // its count seen by the waiter's check, and the other way round.
    std::atomic<uint64_t> count_{0};
    std::atomic<uint64_t> wakeAt_{UINT64_MAX};
    std::mutex mutex_;
    std::condition_variable changed_;
};

} // namespace quibaudio
