#pragma once

#include <cstdint>

namespace quib {

// The few audio library calls the seek and volume bars make, so that a test can watch them.
// UI thread only. Results are not checked: a failed call changes nothing visible.
class BarAudio {
public:
    virtual ~BarAudio() = default;
    // The player's current stream; 0 when nothing is open.
    virtual std::uint32_t CurrentChannel() const = 0;
    virtual void SetChannelPosition(std::uint32_t channel, std::uint64_t bytes) = 0;
    // The master output volume, 0.0 to 1.0 (below 0 when the library is not running).
    virtual float MasterVolume() const = 0;
    virtual void SetMasterVolume(float volume) = 0;
};

// The audio library itself; the channel is read from the player's record on each use.
class LibraryBarAudio : public BarAudio {
public:
    explicit LibraryBarAudio(const std::uint32_t& playerChannel)
        : channel_(&playerChannel) {}

    std::uint32_t CurrentChannel() const override { return *channel_; }
    void SetChannelPosition(std::uint32_t channel, std::uint64_t bytes) override;
    float MasterVolume() const override;
    void SetMasterVolume(float volume) override;

private:
    const std::uint32_t* channel_;
};

} // namespace quib
