/*
 * Runs posted handles one at a time, in order, on a single thread. Post queues and counts a
 * handle; Loop calls the runner with the mutex released, then counts it as done. The loop and both
 * waits share one condition variable, hence notify_all.
 */
#include "platform/audio/SyncDispatcher.h"

namespace quibaudio {

SyncDispatcher::SyncDispatcher(Runner run)
    : run_(std::move(run)) {
    thread_ = std::thread(&SyncDispatcher::Loop, this);
}

SyncDispatcher::~SyncDispatcher() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SyncDispatcher::Post(QuibHandle stream) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(stream);
        ++posted_;
    }
    changed_.notify_all();
}

void SyncDispatcher::WaitIdle() {
    std::unique_lock lock(mutex_);
    // With 5 posted and 3 done this waits for two more; later posts do not prolong it.
    const uint64_t target = posted_;
    changed_.wait(lock, [&] { return done_ >= target || quit_; });
}

void SyncDispatcher::WaitNotRunning(QuibHandle stream) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return running_ != stream || quit_; });
}

void SyncDispatcher::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return quit_ || !queue_.empty(); });
        // Handles still queued at shutdown are dropped.
        if (quit_)
            return;
        const QuibHandle stream = queue_.front();
        queue_.pop_front();
        running_ = stream;
        lock.unlock();
        run_(stream);
        lock.lock();
        running_ = 0;
        ++done_;
        changed_.notify_all();
    }
}

} // namespace quibaudio
