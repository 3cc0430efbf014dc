#include "playlist/AdvanceRules.h"

#include <chrono>
#include <random>

namespace quib {

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

std::optional<int> TrackEnded(TPlayListModel& model, std::uint64_t seed) {
    const int n = model.Count();
    if (n == 0)
        return std::nullopt;
    if (model.ShuffleOn) {
        std::mt19937_64 random(seed);
        model.CurrentTrack = std::uniform_int_distribution<int>(0, n - 1)(random);
    } else if (model.CurrentTrack < INT32_MAX) {
        ++model.CurrentTrack;
    }
    if (model.CurrentTrack > n - 1) {
        if (!model.RepeatOn)
            return std::nullopt;
        model.CurrentTrack = 0;
    }
    return model.CurrentTrack;
}

std::optional<int> NextTrack(TPlayListModel& model) {
    const int n = model.Count();
    if (n == 0)
        return std::nullopt;
    if (model.CurrentTrack >= n - 1 || model.CurrentTrack < 0)
        model.CurrentTrack = 0;
    else
        ++model.CurrentTrack;
    return model.CurrentTrack;
}

std::optional<int> PreviousTrack(TPlayListModel& model) {
    const int n = model.Count();
    if (n == 0)
        return std::nullopt;
    // CurrentTrack can lie past the end of the list: after the last track
    // ended, or after a switch to a shorter playlist. Both step back onto
    // the last item rather than onto a stale record.
    if (model.CurrentTrack <= 0 || model.CurrentTrack > n)
        model.CurrentTrack = n - 1;
    else
        --model.CurrentTrack;
    return model.CurrentTrack;
}

void SelectTrack(TPlayListModel& model, int row) {
    model.CurrentTrack = row;
}

} // namespace quib
