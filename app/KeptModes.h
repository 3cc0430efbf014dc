#pragma once

#include "app/ConfigIni.h"

namespace quib {

// The player's modes kept from one run to the next in section Main, beside the playlists
// the playlist window keeps: Repeat, Shuffle (0 or 1), Volume (the master volume in percent)
// and Mute. A start with --fresh neither reads nor writes them.
struct KeptModes {
    bool repeat = false;
    bool shuffle = false;
    int volume = 100;
    bool muted = false;
    friend bool operator==(const KeptModes&, const KeptModes&) = default;
};

// Missing keys, and values that are no integers, give the defaults; the volume is held to
// 0 .. 100.
KeptModes ReadKeptModes(const ConfigIni& ini);
// Each key is written once it differs from its default, or when the file has it already, so
// that a file without them stays as it was.
void SetKeptModes(ConfigIni& ini, const KeptModes& modes);

} // namespace quib
