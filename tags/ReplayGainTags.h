#pragma once

#include <optional>
#include <string>

namespace quib {

// The ReplayGain values a file's tags carry: gains in dB, peaks as linear sample values
// (1.0 = full scale). A value that is missing or unreadable is empty.
struct ReplayGainTags {
    std::optional<float> trackGain;
    std::optional<float> trackPeak;
    std::optional<float> albumGain;
    std::optional<float> albumPeak;
    friend bool operator==(const ReplayGainTags&, const ReplayGainTags&) = default;
};

// The values TagLibReader finds in whatever tags the file has (ID3v2 TXXX frames, Vorbis
// comments, APE items, MP4 freeform atoms); none for a file it cannot read.
ReplayGainTags ReadReplayGainTags(const std::string& path);

} // namespace quib
