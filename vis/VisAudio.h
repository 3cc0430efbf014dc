#pragma once

#include <cstdint>

namespace quib {

// The audio-library calls the visualisation tick makes on the player's channel. The program
// uses LibraryVisAudio (the quibaudio calls); tests put a double in its place.
// Called on the UI thread only; the calls fill the buffers synchronously.
class VisAudio {
public:
    static constexpr std::uint32_t kPlaying = 1;
    static constexpr std::uint32_t kFft1024 = 0x80000002u;
    static constexpr std::uint32_t kWaveBytes = 2048;

    virtual ~VisAudio() = default;
    // 1 while the channel plays; anything else when stopped, paused, stalled or no channel.
    virtual std::uint32_t ChannelIsActive(std::uint32_t channel) = 0;
    // Left level in the low 16 bits, right in the high 16 bits, 0 to 32768 each.
    virtual std::uint32_t ChannelGetLevel(std::uint32_t channel) = 0;
    // kFft1024: 512 float magnitudes; a plain byte count: that many bytes of sample data.
    virtual std::uint32_t ChannelGetData(std::uint32_t channel, void* buffer,
                                         std::uint32_t length) = 0;
};

} // namespace quib
