#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

// What the desktop's media controls see of the player, taken from the player and the
// playlist on the UI thread and compared between two looks to tell which properties changed.
// Needs no bus.
enum class MprisStatus { Playing, Paused, Stopped };

struct MprisSnapshot {
    MprisStatus status = MprisStatus::Stopped;
    bool repeat = false;
    bool shuffle = false;
    double volume = 0; // the master volume, 0.0 .. 1.0
    // The current item: its playlist and row, or -1 when the current playlist has none.
    int playlist = -1;
    int row = -1;
    std::int64_t lengthUs = 0; // of the current stream; 0 without one
    bool canGoNext = false;
    bool canGoPrevious = false;
    bool canPlay = false;
    bool canPause = false;
    bool canSeek = false;
};

std::string_view StatusName(MprisStatus status);
// "None" or "Playlist": the player repeats the whole playlist or nothing.
std::string_view LoopStatusName(bool repeat);

// The object path that names a playlist row, "/org/quib/playlist/P/row/R", or the
// interface's "no track" path for a row below 0.
std::string TrackObjectPath(int playlist, int row);

// The names of the player interface's properties that differ between the two looks; a new
// current item or a stream of another length changes "Metadata". `trackChanged` says that
// the current item's file changed although its place did not.
std::vector<std::string_view> ChangedProperties(const MprisSnapshot& before,
                                                const MprisSnapshot& after, bool trackChanged);

// Whether the position moved other than by playing: a jump of more than a second from
// where it would be after elapsedUs, for the same track.
bool PositionJumped(std::int64_t beforeUs, std::int64_t afterUs, std::int64_t elapsedUs,
                    bool playing);

} // namespace quib
