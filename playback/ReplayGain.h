#pragma once

#include "tags/ReplayGainTags.h"

namespace quib {

enum class ReplayGainMode { Off, Track, Album };

struct ReplayGainSettings {
    ReplayGainMode mode = ReplayGainMode::Off;
    float preampDb = 0.0f;       // added to the gain of files that carry one
    float defaultGainDb = 0.0f;  // the gain of files that carry none
    bool preventClipping = true; // the peak times the factor stays at or below full scale
    friend bool operator==(const ReplayGainSettings&, const ReplayGainSettings&) = default;
};

// The highest factor a stream's own gain may take in the audio library.
inline constexpr float kMaxReplayGainFactor = 16.0f;

// The linear gain factor a stream gets: 1 when off; otherwise the mode's gain (the other
// kind's when the file has only that one) plus the pre-amp, or the default gain for a file
// without values; with clipping prevention no higher than 1 / the matching peak.
float ReplayGainFactor(const ReplayGainTags& tags, const ReplayGainSettings& settings);

} // namespace quib
