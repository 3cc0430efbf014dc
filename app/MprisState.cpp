/*
 * Puts the player's state into the interface's words and works out what to announce between two
 * looks at it. ChangedProperties compares the snapshots field by field; the position isn't a
 * snapshot field, so PositionJumped judges it apart, from two positions and the time between.
 * Nothing here keeps state: the caller holds the earlier look.
 */
#include "app/MprisState.h"

#include <cstdlib>

namespace quib {

namespace {

// In microseconds. The test against it is strict, so being off by exactly one second is no jump.
constexpr std::int64_t kJumpUs = 1'000'000;

} // namespace

std::string_view StatusName(MprisStatus status) {
    switch (status) {
    case MprisStatus::Playing:
        return "Playing";
    case MprisStatus::Paused:
        return "Paused";
    case MprisStatus::Stopped:
        break;
    }
    return "Stopped";
}

std::string_view LoopStatusName(bool repeat) {
    return repeat ? "Playlist" : "None";
}

std::string TrackObjectPath(int playlist, int row) {
    if (playlist < 0 || row < 0)
        return "/org/mpris/MediaPlayer2/TrackList/NoTrack";
    return "/org/quib/playlist/" + std::to_string(playlist) + "/row/" + std::to_string(row);
}

std::vector<std::string_view> ChangedProperties(const MprisSnapshot& a, const MprisSnapshot& b,
                                                bool trackChanged) {
    std::vector<std::string_view> names;
    const auto add = [&names](bool differs, std::string_view name) {
        if (differs)
            names.push_back(name);
    };
    add(a.status != b.status, "PlaybackStatus");
    add(a.repeat != b.repeat, "LoopStatus");
    add(a.shuffle != b.shuffle, "Shuffle");
    add(a.volume != b.volume, "Volume");
    // The place counts as well as the file, since the track's object path is built from playlist
    // and row.
    add(trackChanged || a.playlist != b.playlist || a.row != b.row || a.lengthUs != b.lengthUs,
        "Metadata");
    add(a.canGoNext != b.canGoNext, "CanGoNext");
    add(a.canGoPrevious != b.canGoPrevious, "CanGoPrevious");
    add(a.canPlay != b.canPlay, "CanPlay");
    add(a.canPause != b.canPause, "CanPause");
    add(a.canSeek != b.canSeek, "CanSeek");
    return names;
}

bool PositionJumped(std::int64_t beforeUs, std::int64_t afterUs, std::int64_t elapsedUs,
                    bool playing) {
    // From 10 s, 0.2 s later while playing, 10.2 s is expected: finding 12 s is a jump, 11 s
    // isn't. While not playing, 10 s is expected.
    const std::int64_t expected = beforeUs + (playing ? elapsedUs : 0);
    return std::llabs(afterUs - expected) > kJumpUs;
}

} // namespace quib
