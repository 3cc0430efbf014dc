#pragma once

#include <array>
#include <atomic>

namespace quibaudio {

// Hands the latest of a series of values from one writer to one reader without
// a lock (a triple buffer): the writer fills Back() and publishes it; the
// reader takes the newest published value when there is one and keeps using
// it otherwise. Neither side waits for the other or allocates. The writers
// must be serialised by the caller; one reader thread at a time.
template <typename T> class LatestValue {
public:
    // Writer.
    T& Back() { return slots_[back_]; }
    void Publish() { back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & kIndex; }

    // Reader: the newest value published, or the one taken before.
    const T& Take() {
        if (middle_.load(std::memory_order_relaxed) & kFresh)
            front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kIndex;
        return slots_[front_];
    }

private:
    static constexpr unsigned kIndex = 3;
    static constexpr unsigned kFresh = 4;

    std::array<T, 3> slots_{};
    std::atomic<unsigned> middle_{1};
    unsigned back_ = 0;  // writer's
    unsigned front_ = 2; // reader's
};

} // namespace quibaudio
