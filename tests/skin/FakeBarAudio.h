/*
 * Answers the bars from plain fields that a test can set, and logs the seeks and volume changes
 * they ask for. A volume that is set is also what the next read returns.
 */
#pragma once

#include "skin/controls/BarAudio.h"

#include <cstdint>
#include <vector>

namespace quibtest {

// Records what the bars ask of the audio library.
class FakeBarAudio : public quib::BarAudio {
public:
    std::uint32_t channel = 7;
    float master = 0.5f;
    std::vector<std::uint64_t> seeks;
    std::vector<float> volumes;

    std::uint32_t CurrentChannel() const override { return channel; }
    void SetChannelPosition(std::uint32_t ch, std::uint64_t bytes) override {
        // A seek on another channel leaves no trace in the log.
        if (ch == channel)
            seeks.push_back(bytes);
    }
    float MasterVolume() const override { return master; }
    void SetMasterVolume(float volume) override {
        volumes.push_back(volume);
        master = volume;
    }
};

} // namespace quibtest
