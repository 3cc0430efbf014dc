/*
 * Narrows the ReplayGain values that TagLibReader parses from double to float, keeping absent ones
 * absent; a failed read gives four empty values, not an error.
 */
#include "tags/ReplayGainTags.h"

#include "tags/TagLibReader.h"

namespace quib {

namespace {

std::optional<float> Single(std::optional<double> value) {
    return value ? std::optional<float>(static_cast<float>(*value)) : std::nullopt;
}

} // namespace

ReplayGainTags ReadReplayGainTags(const std::string& path) {
    TagLibReader reader;
    if (!reader.ReadFromFile(path))
        return {};
    const TagFields& f = reader.Fields;
    return {Single(f.TrackGain), Single(f.TrackPeak), Single(f.AlbumGain), Single(f.AlbumPeak)};
}

} // namespace quib
