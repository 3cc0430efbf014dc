#pragma once

#include "playlist/MusicInfo.h"
#include "playlist/NumberStyle.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quib {

// Checks restored rows against their files on a worker thread: a file whose size or
// modification time differs from the saved one is measured again, and one that is gone is
// reported missing. Rows whose file is unchanged give nothing. The UI thread takes the
// results with TakeResults and applies them; the worker never touches the model.
class RemeasureJob {
public:
    struct Row {
        int playlist = 0;
        int item = 0;
        MusicInfo record; // as restored
    };
    struct Result {
        int playlist = 0;
        int item = 0;
        std::string fileName; // the row's file, to recognise it after edits
        MusicInfo record;     // measured again, or the restored one marked Missing
    };
    // measure fills a record from a file, false when it cannot (AddTrack's measuring step);
    // called on the worker thread.
    using Measure = std::function<bool(const std::string& file, MusicInfo& into)>;

    RemeasureJob(std::vector<Row> rows, Measure measure);
    // Stops the worker after the row it is on.
    ~RemeasureJob();
    RemeasureJob(const RemeasureJob&) = delete;
    RemeasureJob& operator=(const RemeasureJob&) = delete;

    // Any thread. The results found since the last call, in row order.
    std::vector<Result> TakeResults();
    // Any thread. True once every row has been checked.
    bool Done() const { return done_; }

private:
    void Run();

    std::vector<Row> rows_;
    Measure measure_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::vector<Result> results_; // under mutex_
    std::thread worker_;
};

} // namespace quib
