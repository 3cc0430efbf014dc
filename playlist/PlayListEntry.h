#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

// One entry of a playlist file, as a reader found it.
struct PlayListEntry {
    std::string location; // a local path, resolved against the playlist's folder, or a URL
    std::string title;    // "" when the file gives none
    int seconds = -1;     // -1 when the file gives no length
    std::string extra;    // the program's own #EXTQUIB line of a saved list, without its tag
    friend bool operator==(const PlayListEntry&, const PlayListEntry&) = default;
};
using PlayListEntries = std::vector<PlayListEntry>;

// What a hostile playlist file can make the readers hold: entries beyond the count are
// left out, and a longer line (or XSPF text) is skipped.
inline constexpr std::size_t kMaxPlayListEntries = 100000;
inline constexpr std::size_t kMaxPlayListLine = 64 * 1024;
// A playlist file larger than this is not read at all.
inline constexpr std::size_t kMaxPlayListFileBytes = 64 * 1024 * 1024;

// True for a location with a scheme other than file: ("http://...", "mms://...").
bool IsUrl(std::string_view location);

// The local path or URL an entry stands for. `folder` is the playlist's folder (ending in
// '/' or not). file:// URIs are percent-decoded; a Windows path on a drive letter
// ("C:\Music\a.mp3") is taken from the root of this file system ("/Music/a.mp3"), and
// backslashes of Windows paths become slashes; relative paths are resolved against the
// folder. "" for an empty entry or a network path that names nothing here.
std::string ResolveLocation(std::string_view raw, const std::string& folder);

// %XX sequences decoded; a broken one is kept as it stands.
std::string PercentDecoded(std::string_view text);
// A local absolute path as a file:// URI, reserved bytes and non-ASCII percent-encoded.
std::string FileUri(const std::string& path);

// The text with a UTF-8 byte-order mark removed from its start.
std::string_view WithoutBom(std::string_view text);
// The text of an 8-bit playlist: itself when it is valid UTF-8, else read as Windows-1251.
std::string AsUtf8(std::string_view text);

// Calls line(text) for every line, CR LF or LF ended; lines longer than kMaxPlayListLine
// are skipped. Stops early when line returns false.
template <class F> void ForEachLine(std::string_view text, F line) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view one = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!one.empty() && one.back() == '\r')
            one.remove_suffix(1);
        if (one.size() > kMaxPlayListLine)
            continue;
        if (!line(one))
            return;
    }
}

} // namespace quib
