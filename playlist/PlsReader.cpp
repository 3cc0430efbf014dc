/*
 * Turns the bytes of a PLS playlist into entries in one pass over the lines. A key such as "File3"
 * is split into a name and a number, and the number picks a slot in an ordered map, so the keys of
 * one entry may come in any order and far apart. Walking the map afterwards gives the entries by
 * number.
 */
#include "playlist/PlsReader.h"

#include <charconv>
#include <map>

namespace quib {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// "file12" -> ("file", 12); a number outside 1 .. kMaxPlayListEntries gives 0.
std::pair<std::string, long> SplitKey(const std::string& key) {
    std::size_t digits = key.size();
    while (digits > 0 && key[digits - 1] >= '0' && key[digits - 1] <= '9')
        --digits;
    // A key without digits, or with a number too big for long, makes from_chars fail and ends as
    // 0, which ReadPls skips; "file007" gives 7.
    long n = 0;
    const auto r = std::from_chars(key.data() + digits, key.data() + key.size(), n);
    if (r.ec != std::errc() || n < 1 || n > static_cast<long>(kMaxPlayListEntries))
        n = 0;
    return {key.substr(0, digits), n};
}

} // namespace

PlayListEntries ReadPls(std::string_view bytes, const std::string& folder) {
    const std::string text = AsUtf8(WithoutBom(bytes));
    std::map<long, PlayListEntry> byNumber;
    bool inPlaylist = false;
    ForEachLine(text, [&](std::string_view raw) {
        const std::string_view line = Trimmed(raw);
        if (line.starts_with("[")) {
            // Any other section header closes the playlist section; a later [playlist] opens it
            // again and fills the same map.
            inPlaylist = Lower(line) == "[playlist]";
            return true;
        }
        // Only the first '=' splits the line, so a URL value containing "?id=5" stays whole.
        const std::size_t eq = line.find('=');
        if (!inPlaylist || eq == std::string_view::npos)
            return true;
        const auto [name, n] = SplitKey(Lower(Trimmed(line.substr(0, eq))));
        const std::string_view value = Trimmed(line.substr(eq + 1));
        if (n == 0 || (name != "file" && name != "title" && name != "length"))
            return true;
        // At most kMaxPlayListEntries numbers exist, so the map is bounded.
        PlayListEntry& e = byNumber[n];
        if (name == "file") {
            e.location = ResolveLocation(value, folder);
        } else if (name == "title") {
            e.title = std::string(value);
        } else {
            long seconds = -1;
            const auto r = std::from_chars(value.data(), value.data() + value.size(), seconds);
            // Parsing stops at the first non-digit, so "180.5" gives 180; a negative, unreadable
            // or year-long (31536000) value becomes -1.
            e.seconds = r.ec == std::errc() && seconds >= 0 && seconds < 24L * 3600 * 365
                            ? static_cast<int>(seconds)
                            : -1;
        }
        return true;
    });
    PlayListEntries entries;
    // The map's order puts File2 before File10. A slot made by a title or length alone has no
    // location and is dropped.
    for (auto& [n, e] : byNumber)
        if (!e.location.empty())
            entries.push_back(std::move(e));
    return entries;
}

} // namespace quib
