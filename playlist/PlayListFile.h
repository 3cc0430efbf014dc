#pragma once

#include "playlist/PlayListEntry.h"
#include "playlist/PlayListWriter.h"

#include <optional>
#include <string>

namespace quib {

// True for a file name a playlist reader takes: .m3u, .m3u8, .pls or .xspf in any case.
bool IsPlayListFile(const std::string& path);

// The entries of the playlist file at path, by its extension; nothing when it cannot be read
// or is larger than kMaxPlayListFileBytes.
std::optional<PlayListEntries> ReadPlayListFile(const std::string& path);

// Writes entries as a playlist file of that format (see PlayListText), replacing the file
// whole. "" on success, else the reason.
std::string WritePlayListFile(const std::string& path, const PlayListEntries& entries,
                              PlayListFormat format);

} // namespace quib
