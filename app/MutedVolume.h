#pragma once

#include "skin/controls/BarAudio.h"

#include <functional>

namespace quib {

// The master volume with a mute switch in front of it: muting sets the output to silence and
// keeps the level, unmuting puts the kept level back. A level set while muted (the volume
// bar moved, a volume key) unmutes first. UI thread only.
class MutedVolume : public BarAudio {
public:
    explicit MutedVolume(BarAudio& output)
        : output_(output) {}

    std::uint32_t CurrentChannel() const override { return output_.CurrentChannel(); }
    void SetChannelPosition(std::uint32_t channel, std::uint64_t bytes) override {
        output_.SetChannelPosition(channel, bytes);
    }
    // The level the user set, also while muted.
    float MasterVolume() const override { return muted_ ? kept_ : output_.MasterVolume(); }
    void SetMasterVolume(float volume) override;

    bool Muted() const { return muted_; }
    void SetMuted(bool muted);

    // Runs when a new level ended the mute.
    std::function<void()> OnUnmutedByLevel;

private:
    BarAudio& output_;
    bool muted_ = false;
    float kept_ = 0;
};

} // namespace quib
