/*
 * Compares saved rows with the files on disk in a worker thread that starts in the constructor.
 * The worker alone reads the rows, and passes its findings through a list guarded by the mutex,
 * which TakeResults empties. Two atomic flags carry the stop request and the end of the run.
 */
#include "playlist/RemeasureJob.h"

#include <sys/stat.h>

#include <utility>

namespace quib {

// The thread is the last member declared, so everything Run uses is built before it starts.
RemeasureJob::RemeasureJob(std::vector<Row> rows, Measure measure)
    : rows_(std::move(rows))
    , measure_(std::move(measure))
    , worker_([this] { Run(); }) {}

RemeasureJob::~RemeasureJob() {
    // Must be set before the join, which still waits for a measurement in progress.
    stop_ = true;
    worker_.join();
}

std::vector<RemeasureJob::Result> RemeasureJob::TakeResults() {
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

void RemeasureJob::Run() {
    for (const Row& row : rows_) {
        if (stop_)
            break;
        const MusicInfo& saved = row.record;
        if (saved.FileName.empty() || saved.FileName.find("://") != std::string::npos)
            continue;
        struct stat st {};
        const bool exists = ::stat(saved.FileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        const std::int64_t mtime =
            exists ? static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec
                   : -1;
        // A row saved as missing whose file is back is measured again even when size and time
        // agree.
        const bool same = exists && st.st_size == saved.FileBytes && mtime == saved.ModifiedNs;
        if (same && !saved.Missing)
            continue;
        Result result{row.playlist, row.item, saved.FileName, saved};
        if (!exists) {
            if (saved.Missing)
                continue;
            result.record.Missing = true;
        } else {
            MusicInfo measured;
            if (!measure_(saved.FileName, measured))
                continue;
            result.record = std::move(measured);
        }
        // Locked only for the push, so TakeResults never waits for a measurement.
        std::lock_guard lock(mutex_);
        results_.push_back(std::move(result));
    }
    // Set after the last push: a caller that sees Done and then calls TakeResults gets everything
    // left.
    done_ = true;
}

} // namespace quib
