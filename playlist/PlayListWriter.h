#pragma once

#include "playlist/PlayListEntry.h"

#include <string>

namespace quib {

enum class PlayListFormat { M3u8, Pls, Xspf };

// The text of a playlist file at `playListPath` (the file's own path, for relative entries).
// M3U8: "#EXTM3U", then "#EXTINF:seconds,title" (and the entry's own #EXTQUIB line when it
// has one) before each location; a path below the playlist's folder is written relative to
// it, any other absolute; URLs as they are. PLS: FileN/TitleN/LengthN with NumberOfEntries
// and Version=2. XSPF: version 1 with file:// URIs and durations in milliseconds. Line
// breaks inside titles become spaces.
std::string PlayListText(const PlayListEntries& entries, const std::string& playListPath,
                         PlayListFormat format);

// The format a file name asks for by its extension (".pls", ".xspf", else M3U8).
PlayListFormat FormatForPath(const std::string& path);

} // namespace quib
