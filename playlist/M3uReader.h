#pragma once

#include "playlist/PlayListEntry.h"

#include <string>
#include <string_view>

namespace quib {

// The entries of an M3U or M3U8 playlist: one location per line, "#EXTINF:seconds,title"
// naming the next one, other '#' lines ignored. `utf8` says the file is M3U8; a plain M3U is
// read as UTF-8 when it is valid UTF-8, else as Windows-1251. A byte-order mark, CR LF line
// ends and blank lines are accepted. Locations are resolved against `folder`.
PlayListEntries ReadM3u(std::string_view bytes, const std::string& folder, bool utf8);

} // namespace quib
