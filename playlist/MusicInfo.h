#pragma once

#include "platform/audio/quibaudio.h"

#include <cstdint>
#include <string>

namespace quib {

// One playlist item, measured once when it was added.
struct TMusicInfo {
    std::string FileName;
    std::string Title;
    std::string Time;
    std::string Format;
    std::int32_t BitRate = 0;      // kbit/s
    QuibChannelInfo ChannelInfo{}; // sample rate in Hz first
    std::string Size;
};

} // namespace quib
