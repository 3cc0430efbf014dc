#include "playlist/TrackIntake.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace quib {

namespace {

// Measuring is mostly waiting for the disk and the decoders' headers; a few
// threads keep a cold disk busy without crowding the machine.
constexpr unsigned kMaxWorkers = 8;
// Results held at most before the calling thread has stored them: the
// workers never run further ahead of it than this.
constexpr std::size_t kMaxAhead = 256;

// The state the workers and the storing thread share, under `mutex`.
struct IntakeQueue {
    std::mutex mutex;
    std::condition_variable done;   // a result is in, or the intake stops
    std::condition_variable stored; // the storing thread moved on
    std::vector<char> finished;
    std::vector<std::exception_ptr> errors;
    std::size_t next = 0;        // the next index a worker takes
    std::size_t storedCount = 0; // results stored so far
    bool stop = false;
};

void Work(IntakeQueue& q, std::size_t count, const std::function<void(std::size_t)>& measure) {
    for (;;) {
        std::size_t i;
        {
            std::unique_lock lock(q.mutex);
            q.stored.wait(lock, [&] {
                return q.stop || q.next >= count || q.next < q.storedCount + kMaxAhead;
            });
            if (q.stop || q.next >= count)
                return;
            i = q.next++;
        }
        std::exception_ptr error;
        try {
            measure(i);
        } catch (...) {
            error = std::current_exception(); // handed to the storing thread, rethrown there
        }
        {
            std::lock_guard lock(q.mutex);
            q.finished[i] = 1;
            q.errors[i] = error;
        }
        q.done.notify_all();
    }
}

} // namespace

void MeasureInOrder(std::size_t count, const std::function<void(std::size_t)>& measure,
                    const std::function<void(std::size_t)>& store,
                    const std::function<void()>& processMessages,
                    std::chrono::milliseconds pumpEvery) {
    if (count == 0)
        return;
    IntakeQueue q;
    q.finished.assign(count, 0);
    q.errors.resize(count);
    const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(
        count, std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers)));
    std::vector<std::jthread> pool;
    auto stopPool = [&] {
        {
            std::lock_guard lock(q.mutex);
            q.stop = true;
        }
        q.stored.notify_all();
        pool.clear(); // joins
    };
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back([&] { Work(q, count, measure); });

    auto lastPump = std::chrono::steady_clock::now();
    try {
        for (std::size_t i = 0; i < count; ++i) {
            for (;;) {
                bool ready;
                std::exception_ptr error;
                {
                    std::unique_lock lock(q.mutex);
                    q.done.wait_until(lock, lastPump + pumpEvery,
                                      [&] { return q.finished[i] != 0; });
                    ready = q.finished[i] != 0;
                    error = q.errors[i];
                }
                if (error)
                    std::rethrow_exception(error);
                if (ready)
                    break;
                if (processMessages)
                    processMessages();
                lastPump = std::chrono::steady_clock::now();
            }
            store(i);
            {
                std::lock_guard lock(q.mutex);
                q.storedCount = i + 1;
            }
            q.stored.notify_all();
            if (processMessages && i + 1 < count &&
                std::chrono::steady_clock::now() - lastPump >= pumpEvery) {
                processMessages();
                lastPump = std::chrono::steady_clock::now();
            }
        }
    } catch (...) {
        stopPool();
        throw;
    }
    stopPool();
}

void AddTracks(PlayListModel& model, const std::vector<std::string>& files,
               const std::function<void()>& processMessages,
               const std::function<std::string(const std::string&)>& resolve) {
    const NumberStyle numberFormat = model.NumberFormat;
    std::vector<TrackMeasurement> measured(files.size());
    // The model's hook (the playlist window's lines and scroll bar, which
    // paints at once) runs once for each batch stored between two pumps, with
    // the count after it, rather than once a file.
    bool added = false;
    auto tellAdded = [&] {
        if (added && model.OnTrackAdded)
            model.OnTrackAdded(model.Count());
        added = false;
    };
    MeasureInOrder(
        files.size(),
        [&](std::size_t i) {
            measured[i] = MeasureTrack(resolve ? resolve(files[i]) : files[i], numberFormat);
        },
        [&](std::size_t i) {
            added = StoreTrack(model, measured[i], model.Count(), TrackHook::Leave) || added;
            measured[i] = {}; // stored: its texts are no longer needed
        },
        [&] {
            tellAdded();
            if (processMessages)
                processMessages();
        });
    tellAdded();
}

} // namespace quib
