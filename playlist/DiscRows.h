#pragma once

#include "playlist/MusicInfo.h"
#include "playlist/NumberStyle.h"

#include <string>
#include <vector>

namespace quib {

// The rows of the audio CD in `device` (the first drive when it is empty): one per audio
// track, "cdda://DEVICE/N", titled from CD-Text ("performer - title", or the title) or
// "Дорожка N", with its length. No rows and a message for the user (Russian, to be shown
// through Tr) when there is no drive, no disc or no audio on it.
struct DiscRows {
    std::vector<MusicInfo> rows;
    std::string device;            // the drive read
    const char* message = nullptr; // a TrNoop text when there are no rows
    std::string detail;            // the audio library's reason, English
};

DiscRows ReadDiscRows(const std::string& device, const NumberStyle& format);

// The CD drives of this machine, as the audio library lists them.
std::vector<std::string> CdDrives();

} // namespace quib
