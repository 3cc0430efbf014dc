/*
 * Turns a list of entries into the text of an M3U8, PLS or XSPF playlist, built in memory and
 * returned as one string. FormatForPath picks a format from a file name, and PlayListText hands
 * the entries to that format's writer without looking at the extension itself. The two line-based
 * formats store files below the playlist's folder as relative paths, while XSPF writes URIs and
 * escapes its text.
 */
#include "playlist/PlayListWriter.h"

#include <filesystem>

namespace quib {

namespace {

// A line break inside a title would start a new entry line in the line-based formats. Each
// character is replaced singly, so CR LF becomes two spaces.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// Keeps the dot and lowers ASCII letters only: "Mix.PLS" gives ".pls", and a name without an
// extension gives an empty string.
std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

// The location as the playlist file stores it: relative when it lies below the playlist's
// folder.
std::string Stored(const std::string& location, const std::string& playListPath) {
    if (IsUrl(location))
        return location;
    const std::filesystem::path folder =
        std::filesystem::path(playListPath).parent_path().lexically_normal();
    const std::filesystem::path file = std::filesystem::path(location).lexically_normal();
    // With no folder in the playlist's path, or a location that is already relative, there is
    // nothing to measure against.
    if (folder.empty() || !file.is_absolute())
        return location;
    // Compares path text only, without touching the disk. For a playlist in /music/lists,
    // /music/lists/rock/a.mp3 becomes rock/a.mp3, while /music/a.mp3 would be ../a.mp3 and so
    // keeps its full path.
    const std::filesystem::path relative = file.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..")
        return location;
    return relative.string();
}

std::string XmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        // The cast matters: where char is signed, the bytes of UTF-8 letters are negative and
        // would be dropped as control characters.
        default:
            // Control characters other than tab, CR and LF are not allowed in XML 1.0.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                out.push_back(c);
        }
    }
    return out;
}

std::string M3u8Text(const PlayListEntries& entries, const std::string& path) {
    std::string out = "#EXTM3U\n";
    for (const PlayListEntry& e : entries) {
        // The tag lines describe the location that follows them, so the location is written last.
        out += "#EXTINF:" + std::to_string(e.seconds) + "," + OneLine(e.title) + "\n";
        if (!e.extra.empty())
            out += "#EXTQUIB:" + OneLine(e.extra) + "\n";
        out += Stored(e.location, path) + "\n";
    }
    return out;
}

std::string PlsText(const PlayListEntries& entries, const std::string& path) {
    std::string out = "[playlist]\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // PLS numbers its entries from 1, and the same number ties File, Title and Length
        // together.
        const std::string n = std::to_string(i + 1);
        out += "File" + n + "=" + Stored(entries[i].location, path) + "\n";
        if (!entries[i].title.empty())
            out += "Title" + n + "=" + OneLine(entries[i].title) + "\n";
        out += "Length" + n + "=" + std::to_string(entries[i].seconds) + "\n";
    }
    out += "NumberOfEntries=" + std::to_string(entries.size()) + "\nVersion=2\n";
    return out;
}

std::string XspfText(const PlayListEntries& entries) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">\n"
                      "  <trackList>\n";
    for (const PlayListEntry& e : entries) {
        out += "    <track>\n      <location>";
        out += XmlEscaped(IsUrl(e.location) ? e.location : FileUri(e.location));
        out += "</location>\n";
        if (!e.title.empty())
            out += "      <title>" + XmlEscaped(OneLine(e.title)) + "</title>\n";
        // A negative length means no duration is written. XSPF counts in milliseconds, so 215
        // becomes 215000; the long long factor keeps long tracks from overflowing an int.
        if (e.seconds >= 0)
            out += "      <duration>" + std::to_string(1000LL * e.seconds) + "</duration>\n";
        out += "    </track>\n";
    }
    out += "  </trackList>\n</playlist>\n";
    return out;
}

} // namespace

std::string PlayListText(const PlayListEntries& entries, const std::string& playListPath,
                         PlayListFormat format) {
    switch (format) {
    case PlayListFormat::Pls:
        return PlsText(entries, playListPath);
    case PlayListFormat::Xspf:
        return XspfText(entries);
    case PlayListFormat::M3u8:
        break;
    }
    return M3u8Text(entries, playListPath);
}

PlayListFormat FormatForPath(const std::string& path) {
    const std::string ext = LowerExtension(path);
    if (ext == ".pls")
        return PlayListFormat::Pls;
    if (ext == ".xspf")
        return PlayListFormat::Xspf;
    // Any other extension, or none, means M3U8.
    return PlayListFormat::M3u8;
}

} // namespace quib
