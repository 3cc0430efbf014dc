/*
 * Stores the radio's stations and recently played addresses in two M3U files and parses them. Both
 * files are read through ReadSmallFile and ParseStationList, so one address check covers them; Add
 * and NotePlayed apply the same check before they write. Nothing is cached, so an edit from
 * outside counts at the next call. With an empty folder name, reads give empty lists and writes do
 * nothing.
 */
#include "app/RadioStations.h"

#include "playback/StreamAddress.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace quib {

namespace {

// A longer file is cut here, so its last line may be read only in part.
constexpr std::size_t kMaxListBytes = 1 << 20;

constexpr const char* kListHeader =
    "#EXTM3U\n"
    "# Quib radio stations: each station is an #EXTINF line with its name, then its\n"
    "# address (http://, https:// or icy://), for example:\n"
    "#   #EXTINF:-1,Station name\n"
    "#   http://radio.example.org:8000/stream\n";

// Everything up to the space character goes, including the '\r' of files with CRLF line ends. The
// casts keep UTF-8 bytes from counting as negative.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

std::string WithoutControls(std::string_view text) {
    std::string out;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            out += c;
    return std::string(Trim(out));
}

// A file that can't be opened reads as empty text, because gcount() is then 0.
std::string ReadSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    text.resize(kMaxListBytes);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return text;
}

} // namespace

bool IsStationAddress(std::string_view url) {
    if (!IsNetworkAddress(url))
        return false;
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; }))
        return false;
    const std::string_view rest = url.substr(url.find("://") + 3);
    return !rest.empty() && rest.front() != '/' && rest.front() != ':';
}

// A name waits in `name` for the next address line; blank lines and other comments between them
// don't disturb it.
std::vector<RadioStation> ParseStationList(std::string_view text) {
    std::vector<RadioStation> stations;
    std::string name;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = Trim(text.substr(at, end - at));
        at = end + 1;
        if (line.starts_with("#EXTINF:")) {
            // Cuts at the first comma, so "#EXTINF:-1,Jazz, Soul" is named "Jazz, Soul".
            const std::size_t comma = line.find(',');
            name = comma == std::string_view::npos ? std::string()
                                                   : WithoutControls(line.substr(comma + 1));
        } else if (!line.empty() && line.front() != '#') {
            if (IsStationAddress(line))
                stations.push_back({name.empty() ? std::string(line) : name, std::string(line)});
            // Cleared after a refused address too, or its name would pass to the next station.
            name.clear();
        }
    }
    return stations;
}

std::string StationEntry(const RadioStation& station) {
    return "#EXTINF:-1," + WithoutControls(station.name) + "\n" + WithoutControls(station.url) +
           "\n";
}

RadioStations::RadioStations(std::string configFolder)
    : folder_(std::move(configFolder)) {}

void RadioStations::EnsureList() const {
    // Opening for reading tests that the list is there, so an existing one is never overwritten
    // with the header.
    if (folder_.empty() || std::ifstream(ListPath()).good())
        return;
    std::ofstream(ListPath()) << kListHeader;
}

std::vector<RadioStation> RadioStations::Stations() const {
    if (folder_.empty())
        return {};
    EnsureList();
    return ParseStationList(ReadSmallFile(ListPath()));
}

bool RadioStations::Add(const RadioStation& station) const {
    // Cleaned before the check, so the address checked is the one written.
    const std::string url = WithoutControls(station.url);
    if (folder_.empty() || !IsStationAddress(url))
        return false;
    // Runs before the append, so that a new file begins with the header.
    EnsureList();
    std::ofstream out(ListPath(), std::ios::app);
    out << StationEntry({station.name.empty() ? url : station.name, url});
    // Flushed here so that a failed write shows in the result instead of passing unnoticed in the
    // destructor.
    return static_cast<bool>(out.flush());
}

std::vector<std::string> RadioStations::Recent() const {
    std::vector<std::string> urls;
    if (folder_.empty())
        return urls;
    // The limit also holds for a file that was lengthened by hand.
    for (const RadioStation& s : ParseStationList(ReadSmallFile(RecentPath())))
        if (urls.size() < kRecentCount)
            urls.push_back(s.url);
    return urls;
}

void RadioStations::NotePlayed(const std::string& url) const {
    if (folder_.empty() || !IsStationAddress(url))
        return;
    // Read before the file is opened below, which empties it. With A, B, C stored, playing B gives
    // B, A, C.
    std::vector<std::string> urls = Recent();
    urls.erase(std::remove(urls.begin(), urls.end(), url), urls.end());
    urls.insert(urls.begin(), url);
    if (urls.size() > kRecentCount)
        urls.resize(kRecentCount);
    std::ofstream out(RecentPath(), std::ios::trunc);
    out << "#EXTM3U\n";
    for (const std::string& u : urls)
        out << u << "\n";
}

} // namespace quib
