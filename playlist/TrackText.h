#pragma once

#include "platform/os/FileName.h"
#include "playlist/MusicInfo.h"
#include "playlist/NumberFormat.h"

#include <cstdint>
#include <string>

namespace quib {

using os::BareName;
using os::FileExists;
using os::FileExtension;

// The display text of an item: "artist - title" from the tags of .mp3, .ogg
// and .wma files, else the bare name for the kinds the player knows, else "".
// Extensions compare case-sensitively.
std::string GetTrackTitle(const std::string& fileName);
std::string GetFormatName(const std::string& extension);

// mm:ss, or h:mm:ss from one hour on; each number at least two digits.
std::string FormatTime(int seconds);
// Megabytes with two decimals and grouped thousands, or "zero" for a size
// that shows as 0.00.
std::string FormatSize(std::int64_t bytes, const TNumberFormat& format);
// Whole kilohertz, halves to even.
std::string FormatKHz(int hz);

// The info-bar line: ".:: 03:45 :: Artist - Song :: MP3 :: 44 kHz, 128 ::."
std::string NowPlayingText(const TMusicInfo& record);
// The second line of a playlist row: ".::3.45 MB 44 Khz - 128 Kbps"
std::string ItemInfoText(const TMusicInfo& record);

} // namespace quib
