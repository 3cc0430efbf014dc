#pragma once

#include "playlist/PlayListEntry.h"

#include <string>
#include <string_view>

namespace quib {

// The entries of a PLS playlist: the [playlist] section's FileN, TitleN and LengthN keys
// (names compared without letter case), in the order of N; an entry without a FileN is left
// out, and NumberOfEntries is not trusted. Text as in a plain M3U (UTF-8 when valid, else
// Windows-1251). Locations are resolved against `folder`.
PlayListEntries ReadPls(std::string_view bytes, const std::string& folder);

} // namespace quib
