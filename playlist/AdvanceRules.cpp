#include "playlist/AdvanceRules.h"

#include <chrono>
#include <random>

namespace quib {

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

namespace {

// A removed playing row left CurrentTrack on the row that followed it: the forward steps
// start from just before that row, so that they take it.
void StepBackOverGoneRow(PlayListModel& model) {
    if (!model.CurrentTrackGone)
        return;
    model.CurrentTrackGone = false;
    --model.CurrentTrack;
}

bool Playable(const PlayListModel& model, int item) {
    return !model.PlayListData[model.PlayingPlayList][item].Missing;
}

// Moves from a row of the playing playlist that cannot be played (listed from a playlist
// file but absent) to the next one in the direction, wrapping; nothing when no row of the
// list can be played.
std::optional<int> SkipUnplayable(PlayListModel& model, int step) {
    const int n = model.Count(model.PlayingPlayList);
    for (int tries = 0; tries < n; ++tries) {
        if (Playable(model, model.CurrentTrack))
            return model.CurrentTrack;
        model.CurrentTrack = (model.CurrentTrack + step + n) % n;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> TrackEnded(PlayListModel& model, std::uint64_t seed) {
    const int n = model.Count(model.PlayingPlayList);
    if (n == 0)
        return std::nullopt;
    StepBackOverGoneRow(model);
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
    // Unplayable rows after the last playable one end the list as its end does.
    while (!model.ShuffleOn && model.CurrentTrack < n && !Playable(model, model.CurrentTrack))
        ++model.CurrentTrack;
    if (model.CurrentTrack > n - 1 && !model.RepeatOn)
        return std::nullopt;
    if (model.CurrentTrack > n - 1)
        model.CurrentTrack = 0;
    return SkipUnplayable(model, 1);
}

std::optional<int> NextTrack(PlayListModel& model) {
    const int n = model.Count();
    if (n == 0)
        return std::nullopt;
    StepBackOverGoneRow(model);
    model.PlayingPlayList = model.CurrentPlayList();
    if (model.CurrentTrack >= n - 1 || model.CurrentTrack < 0)
        model.CurrentTrack = 0;
    else
        ++model.CurrentTrack;
    return SkipUnplayable(model, 1);
}

std::optional<int> PreviousTrack(PlayListModel& model) {
    const int n = model.Count();
    if (n == 0)
        return std::nullopt;
    model.CurrentTrackGone = false;
    model.PlayingPlayList = model.CurrentPlayList();
    // CurrentTrack can lie past the end of the list: after the last track
    // ended, or after a switch to a shorter playlist. Both step back onto
    // the last item rather than onto a stale record.
    if (model.CurrentTrack <= 0 || model.CurrentTrack > n)
        model.CurrentTrack = n - 1;
    else
        --model.CurrentTrack;
    return SkipUnplayable(model, -1);
}

void SelectTrack(PlayListModel& model, int row) {
    model.CurrentTrack = row;
    model.CurrentTrackGone = false;
    model.PlayingPlayList = model.CurrentPlayList();
}

} // namespace quib
