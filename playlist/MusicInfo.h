#pragma once

#include "platform/audio/quibaudio.h"

#include <cstdint>
#include <string>

namespace quib {

// One playlist item, measured once when it was added.
struct MusicInfo {
    std::string FileName;
    std::string Title;
    std::string Time;
    std::string Format;
    std::int32_t BitRate = 0;      // kbit/s
    QuibChannelInfo ChannelInfo{}; // sample rate in Hz first
    std::string Size;
    std::string Album; // from the tags, for sorting; "" when there is none
    // What the file was when it was measured, so that a restored list measures again only
    // the files that changed; -1 when unknown.
    std::int64_t FileBytes = -1;
    std::int64_t ModifiedNs = -1;
    // Listed from a playlist file but not there (an unplugged drive) or not a local file (a
    // stream URL): shown greyed and skipped on playback.
    bool Missing = false;
};

} // namespace quib
