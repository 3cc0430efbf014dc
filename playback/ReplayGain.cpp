/*
 * Turns a file's gain and peak tags into one linear factor, by way of decibels, a pre-amp and an
 * optional limit from the peak.
 */
#include "playback/ReplayGain.h"

#include <algorithm>
#include <cmath>

namespace quib {

float ReplayGainFactor(const ReplayGainTags& tags, const ReplayGainSettings& settings) {
    if (settings.mode == ReplayGainMode::Off)
        return 1.0f;
    const bool album = settings.mode == ReplayGainMode::Album;
    const std::optional<float> gain = album ? (tags.albumGain ? tags.albumGain : tags.trackGain)
                                            : (tags.trackGain ? tags.trackGain : tags.albumGain);
    const std::optional<float> peak = album ? (tags.albumPeak ? tags.albumPeak : tags.trackPeak)
                                            : (tags.trackPeak ? tags.trackPeak : tags.albumPeak);
    const float db = gain ? *gain + settings.preampDb : settings.defaultGainDb;
    float factor = std::pow(10.0f, db / 20.0f);
    // A gain of +6 dB gives about 2.0; a peak of 0.8 then holds it to 1.25. A peak of 0 is passed
    // over, as it cannot be divided by.
    if (settings.preventClipping && peak && *peak > 0.0f)
        factor = std::min(factor, 1.0f / *peak);
    return std::clamp(factor, 0.0f, kMaxReplayGainFactor);
}

} // namespace quib
