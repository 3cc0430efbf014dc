#pragma once

#include "platform/ui/Timer.h"
#include "playlist/RemeasureJob.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace quib {

class PlayListWindow;

// Keeps the playlist window's lists between runs in one folder (see PlayListStore): restores
// them at start from the saved titles and times, has the files that changed since measured
// again on a worker, and saves every 30 s when anything changed and at exit. Saving takes a
// copy of the lists on the UI thread and writes it on a worker. UI thread only.
class PlayListPersistence {
public:
    static constexpr int kSaveIntervalMs = 30000;

    PlayListPersistence(PlayListWindow& window, std::string folder);
    ~PlayListPersistence();
    PlayListPersistence(const PlayListPersistence&) = delete;
    PlayListPersistence& operator=(const PlayListPersistence&) = delete;

    // Brings back the saved lists, tabs, current tab and track, and options; false when
    // nothing was saved.
    bool Restore();
    // Saves now when anything changed since the last save, waiting for the write.
    void SaveAtExit();
    // One tick of the save timer: starts a save on the worker when anything changed.
    void SaveTick();
    // One tick of the measuring poll: applies what the worker has measured again.
    void ApplyMeasured();
    bool Measuring() const { return job_ != nullptr; }
    const std::string& Folder() const { return folder_; }
    ui::Timer& SaveTimer() { return saveTimer_; }

private:
    std::uint64_t Fingerprint() const;
    void StartRemeasure();
    void WaitForWriter();

    PlayListWindow& window_;
    std::string folder_;
    std::uint64_t saved_ = 0;
    std::thread writer_;
    std::unique_ptr<RemeasureJob> job_;
    ui::Timer saveTimer_;
    ui::Timer measureTimer_;
};

} // namespace quib
