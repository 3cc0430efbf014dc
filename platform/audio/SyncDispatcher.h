#pragma once

#include "platform/audio/quibaudio.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quibaudio {

// The library's thread for end callbacks. Post is called by the output
// thread (holding the mixer's lock; it only queues); the thread then calls
// `run` with no lock of the library held, so a callback may call the library.
class SyncDispatcher {
public:
    using Runner = std::function<void(QuibHandle)>;
    explicit SyncDispatcher(Runner run);
    ~SyncDispatcher();
    SyncDispatcher(const SyncDispatcher&) = delete;
    SyncDispatcher& operator=(const SyncDispatcher&) = delete;

    void Post(QuibHandle stream);
    // Waits until everything posted before the call has run.
    void WaitIdle();
    // Waits while the callbacks of `stream` run (not on the dispatcher's
    // own thread, which would wait for itself).
    void WaitNotRunning(QuibHandle stream);
    // True on the dispatcher's own thread (inside an end callback).
    bool OnThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Loop();

    Runner run_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QuibHandle> queue_;
    uint64_t posted_ = 0;
    uint64_t done_ = 0;
    QuibHandle running_ = 0; // whose callbacks run now
    bool quit_ = false;
    std::thread thread_;
};

} // namespace quibaudio
