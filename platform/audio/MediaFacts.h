#pragma once

#include "platform/audio/quibaudio.h"

#include <cstdint>
#include <string>

namespace quibaudio {

// Which opener asked: the add-on openers take only their own formats.
enum class OpenerKind { Any, Aac, Mp4, Wma };

inline constexpr int kMaxChannels = 8;
// Below 8 kHz the decoders would not run far enough ahead for a 1024-frame FFT.
inline constexpr int kMinSampleRate = 8000;
inline constexpr int kMaxSampleRate = 384000;

// How the decoder learns which frame a decoded block starts at.
enum class Timeline {
    Timestamps, // the container's timestamps count samples exactly
    PacketIndex // the decoder counts packet durations itself from the start
};

// The facts read from the headers when a file is opened.
struct MediaFacts {
    int sampleRate = 0;
    int channels = 0;
    QuibChannelInfo info{};
    uint64_t lengthFrames = 0; // from the headers
    bool lengthExact = false;  // the decoder trims its output to lengthFrames
    uint32_t leadingTrim = 0;  // frames the decoder drops at the start (MP3 delay)
    Timeline timeline = Timeline::Timestamps;
    bool byteSeek = false; // packet index positions by byte (raw streams), else by timestamp
    uint64_t fileBytes = 0;
    std::string codecName; // "FLAC", "Opus", "WavPack", ...
};

} // namespace quibaudio
