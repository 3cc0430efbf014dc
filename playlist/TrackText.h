#pragma once

#include "platform/os/FileName.h"
#include "playlist/MusicInfo.h"
#include "playlist/NumberStyle.h"
#include "tags/ByteSource.h"
#include "tags/LazyTagFields.h"

#include <cstdint>
#include <string>

namespace quib {

using os::BareName;
using os::FileExists;
using os::FileExtension;

// The display text of an item: "artist - title" (one side may be empty).
// The player's own readers are asked first: ID3v1 for .mp3, Vorbis comments
// for .ogg, ASF descriptions for .wma (extensions compare case-sensitively).
// Where they find nothing, and for every other file, TagLib reads the file's
// own tags; an ID3v1 text cut at 30 characters gives way to the longer text
// it was cut from. Without tags: the bare name. "" for a missing file.
std::string GetTrackTitle(const std::string& fileName);
// The same read through `file`, that file already open (every reader reads
// through it; nothing is opened), with its TagLib fields read at most once
// through `tags`, for a caller that wants more of them.
std::string GetTrackTitle(const std::string& fileName, ByteSource& file, LazyTagFields& tags);
// "MP3", "MP4", "WAV", "WMA", "OGG" for those extensions; for every other one
// the audio library's codec name ("FLAC", "Opus", "AAC", ...), or
// ".::None::." without one.
std::string GetFormatName(const std::string& extension, const std::string& codecName = {});

// mm:ss, or h:mm:ss from one hour on; each number at least two digits.
std::string FormatTime(int seconds);
// Megabytes with two decimals and grouped thousands, or "zero" for a size
// that shows as 0.00.
std::string FormatSize(std::int64_t bytes, const NumberStyle& format);
// Whole kilohertz, halves to even.
std::string FormatKHz(int hz);

// The info-bar line: ".:: 03:45 :: Artist - Song :: MP3 :: 44 kHz, 128 ::."
std::string NowPlayingText(const MusicInfo& record);
// The second line of a playlist row: ".::3.45 MB 44 Khz - 128 Kbps"
std::string ItemInfoText(const MusicInfo& record);

} // namespace quib
