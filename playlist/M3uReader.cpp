/*
 * Turns the text of an M3U playlist into entries in one pass over its lines. Directive lines only
 * fill two pending values, the length with its title and the extra text; the next location line
 * moves both into its entry and empties them. ParseExtInf splits the length directive, while
 * decoding, line splitting and path resolution are left to shared helpers.
 */
#include "playlist/M3uReader.h"

#include <charconv>
#include <optional>

namespace quib {

namespace {

constexpr std::string_view kExtInf = "#EXTINF:";
constexpr std::string_view kExtQuib = "#EXTQUIB:";

struct ExtInf {
    int seconds = -1;
    std::string title;
};

// "#EXTINF:225,Artist - Song", also with attributes after the length
// ("#EXTINF:-1 tvg-id="x",Radio") and a fractional length.
ExtInf ParseExtInf(std::string_view rest) {
    ExtInf info;
    bool quoted = false;
    std::size_t comma = std::string_view::npos;
    // Looks for the first comma outside double quotes, so in -1 name="a,b",Radio the title is
    // Radio.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '"')
            quoted = !quoted;
        else if (rest[i] == ',' && !quoted) {
            comma = i;
            break;
        }
    }
    const std::string_view length = rest.substr(0, comma);
    long long value = -1;
    const auto parsed = std::from_chars(length.data(), length.data() + length.size(), value);
    // from_chars stops at the first character that is no digit, so 225.7 gives 225; text without a
    // number, a negative length or one above a year leaves seconds at -1.
    if (parsed.ec == std::errc() && value >= 0 && value <= 24LL * 3600 * 365)
        info.seconds = static_cast<int>(value);
    if (comma != std::string_view::npos)
        info.title = std::string(rest.substr(comma + 1));
    return info;
}

} // namespace

PlayListEntries ReadM3u(std::string_view bytes, const std::string& folder, bool utf8) {
    const std::string text = utf8 ? std::string(WithoutBom(bytes)) : AsUtf8(WithoutBom(bytes));
    PlayListEntries entries;
    std::optional<ExtInf> pending;
    std::string extra;
    ForEachLine(text, [&](std::string_view line) {
        if (line.starts_with(kExtInf)) {
            pending = ParseExtInf(line.substr(kExtInf.size()));
            return true;
        }
        if (line.starts_with(kExtQuib)) {
            extra = std::string(line.substr(kExtQuib.size()));
            return true;
        }
        if (line.empty() || line.front() == '#')
            return true;
        std::string location = ResolveLocation(line, folder);
        if (!location.empty()) {
            PlayListEntry& e = entries.emplace_back();
            e.location = std::move(location);
            if (pending) {
                e.title = std::move(pending->title);
                e.seconds = pending->seconds;
            }
            e.extra = std::move(extra);
        }
        // Cleared even when the location resolved to nothing, or its title would pass to the next
        // entry.
        pending.reset();
        extra.clear();
        return entries.size() < kMaxPlayListEntries;
    });
    return entries;
}

} // namespace quib
