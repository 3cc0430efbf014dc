#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quibaudio {

// The address a station is fetched from: http:// and https:// as given,
// icy:// as http://; nullopt for any other scheme, an empty host or control
// characters.
std::optional<std::string> StationFetchUrl(std::string_view url);

// Whether a response is a playlist rather than audio: by its content type,
// or, when the server names none that decides, by the path's extension.
bool IsPlaylistResponse(std::string_view mimeType, std::string_view url);

// The first station address (http, https or icy) of an M3U or PLS body.
std::optional<std::string> FirstPlaylistEntry(std::string_view body);

// The title inside an ICY metadata block ("StreamTitle='...';"); nullopt when
// the block has none.
std::optional<std::string> IcyStreamTitle(std::string_view block);

} // namespace quibaudio
