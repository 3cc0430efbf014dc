#pragma once

#include "playlist/PlayListModel.h"

#include <cstdint>
#include <optional>

namespace quib {

// The rules by which the main window moves CurrentTrack. The end of a track
// steps through the playing playlist, whatever tab is shown; next, previous
// and a double-click step through the current (shown) playlist and make it
// the playing one. Each returns the item to play, or nothing when nothing
// plays.

// A seed from the clock, as the shuffle draw takes it.
std::uint64_t ClockSeed();

// End of track: a uniform draw from 0 .. N - 1 in shuffle mode (the same item
// may come again), else the next item; past the end it wraps to 0 only in
// repeat mode, and otherwise nothing plays and CurrentTrack keeps its new
// value (N after the last item).
std::optional<int> TrackEnded(PlayListModel& model, std::uint64_t seed = ClockSeed());
// The next item, wrapping to 0 whatever the modes.
std::optional<int> NextTrack(PlayListModel& model);
// The previous item, wrapping to N - 1.
std::optional<int> PreviousTrack(PlayListModel& model);
// A double-click on a row.
void SelectTrack(PlayListModel& model, int row);

} // namespace quib
