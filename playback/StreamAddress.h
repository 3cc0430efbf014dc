/*
 * Recognises locations that are not plain files: network addresses by their scheme, CD tracks by a
 * full parse.
 */
#pragma once

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace quib {

namespace address_detail {
inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    // Only text is lowered, so the prefix must be lower case; the cast keeps bytes above 127 valid
    // for tolower.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}
} // namespace address_detail

// A station's address: played by the audio library's network opener, not as a file.
inline bool IsNetworkAddress(std::string_view location) {
    using address_detail::StartsWithNoCase;
    return StartsWithNoCase(location, "http://") || StartsWithNoCase(location, "https://") ||
           StartsWithNoCase(location, "icy://");
}

// A track of an audio CD: "cdda://" + the drive's device (or a disc image) + "/" + number.
inline constexpr std::string_view kCdScheme = "cdda://";

struct CdAddress {
    std::string device;
    int track = 0;
};

inline std::string CdAddressOf(const std::string& device, int track) {
    return std::string(kCdScheme) + device + "/" + std::to_string(track);
}

inline std::optional<CdAddress> ParseCdAddress(std::string_view location) {
    if (!address_detail::StartsWithNoCase(location, kCdScheme))
        return std::nullopt;
    const std::string_view rest = location.substr(kCdScheme.size());
    // The last slash divides, since a device may hold slashes itself: /dev/sr0/3 after the scheme
    // gives device /dev/sr0 and track 3.
    const std::size_t slash = rest.rfind('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == rest.size())
        return std::nullopt;
    const std::string number(rest.substr(slash + 1));
    char* end = nullptr;
    const long track = std::strtol(number.c_str(), &end, 10);
    // Trailing characters fail, as do signs, which strtol would take; a number too large for long
    // comes back as LONG_MAX and fails the range of 1 to 99.
    if (*end != '\0' || track < 1 || track > 99 || number.front() == '+' || number.front() == '-')
        return std::nullopt;
    return CdAddress{std::string(rest.substr(0, slash)), static_cast<int>(track)};
}

inline bool IsStreamAddress(std::string_view location) {
    // A malformed CD address yields false, so PlayFile treats it as a file name.
    return IsNetworkAddress(location) || ParseCdAddress(location).has_value();
}

} // namespace quib
