#pragma once

#include "playback/PlayerHost.h"
#include "playlist/PlayListModel.h"

#include <atomic>

namespace quib {

// Stands in for the windows while the player runs on a terminal: the
// now-playing line goes to standard output and track ends raise a flag that
// the main loop polls.
class ConsoleHost final : public PlayerHost {
public:
    explicit ConsoleHost(const TPlayListModel& model)
        : model_(model) {}

    void SetSeekBarMax(std::uint32_t) override {}
    std::string CurrentNowPlayingText() override;
    void SetInfoBar(int position, const std::string& text, int position2) override;
    void RepaintCurrentList() override {}
    void ProcessMessages() override {}
    // Called on the audio library's end-callback thread.
    void PostTrackEnd() override { trackEnded_.store(true); }
    void WaitRampStep() override;

    // True once after each track end.
    bool TakeTrackEnd() { return trackEnded_.exchange(false); }

private:
    const TPlayListModel& model_;
    std::atomic<bool> trackEnded_ = false;
};

} // namespace quib
