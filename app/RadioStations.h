#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quib {

struct RadioStation {
    std::string name;
    std::string url;
    friend bool operator==(const RadioStation&, const RadioStation&) = default;
};

// The stations of the list file (an M3U: an #EXTINF line with the name, then the address);
// entries whose address is not a station's (http, https, icy) are left out. A station
// without a name is named by its address.
std::vector<RadioStation> ParseStationList(std::string_view text);

// A station as the list file holds it; control characters of the name and address are
// dropped, so that an entry stays two lines.
std::string StationEntry(const RadioStation& station);

// Whether a typed address is a station's: http, https or icy, a host, no spaces or
// control characters.
bool IsStationAddress(std::string_view url);

// The radio's files in the configuration folder: the station list radio.m3u8 (made, empty
// but for a comment showing the format, when missing) and the last ten addresses played
// (radio-recent.m3u8, newest first). Read when asked, written at once. Without a
// configuration folder (an empty name) there are neither.
class RadioStations {
public:
    static constexpr std::size_t kRecentCount = 10;
    static constexpr const char* kListName = "radio.m3u8";
    static constexpr const char* kRecentName = "radio-recent.m3u8";

    explicit RadioStations(std::string configFolder);

    std::vector<RadioStation> Stations() const;
    // Appends a station to the list; false (nothing written) for an address that is not a
    // station's or a list that cannot be written.
    bool Add(const RadioStation& station) const;
    std::vector<std::string> Recent() const;
    // The address goes first in the recent ones, once; the eleventh falls off.
    void NotePlayed(const std::string& url) const;

private:
    std::string ListPath() const { return folder_ + kListName; }
    std::string RecentPath() const { return folder_ + kRecentName; }
    void EnsureList() const;

    std::string folder_;
};

} // namespace quib
