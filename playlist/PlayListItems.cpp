/*
 * Converts rows to playlist entries and back without measuring the audio files. EntryOfRecord
 * packs the fields a plain entry has no place for into one line of key=value pairs. RecordOfEntry
 * fills a row from the plain entry first, then lets ApplyExtra override it from that line. The
 * keys written by one have to match those read by the other.
 */
#include "playlist/PlayListItems.h"

#include "playback/StreamAddress.h"

#include "playlist/PlayListSort.h"
#include "playlist/TrackText.h"

#include <charconv>
#include <string_view>

namespace quib {

namespace {

// "key=value;key=value", values percent-encoded where they hold ';' or '%'.
std::string Escaped(const std::string& value) {
    // '%' is escaped as well as ';', or a value that holds "%3B" itself would come back as a
    // semicolon. Line breaks become an encoded space: the pairs stay on one line, but the breaks
    // are not restored.
    std::string out;
    for (const char c : value) {
        if (c == ';' || c == '%' || c == '\n' || c == '\r')
            out += c == ';' ? "%3B" : c == '%' ? "%25" : "%20";
        else
            out.push_back(c);
    }
    return out;
}

std::int64_t Number(std::string_view text, std::int64_t fallback) {
    std::int64_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number in range: "12x", an empty text and an overflowing value
    // all give the fallback.
    return r.ec == std::errc() && r.ptr == text.data() + text.size() ? value : fallback;
}

void ApplyExtra(std::string_view extra, MusicInfo& r, const NumberStyle& format) {
    while (!extra.empty()) {
        const std::size_t end = extra.find(';');
        const std::string_view pair = extra.substr(0, end);
        extra = end == std::string_view::npos ? std::string_view() : extra.substr(end + 1);
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = pair.substr(0, eq);
        // Decoded only after the pair is cut out, so an album saved as "A%3BB" comes back as "A;B"
        // instead of ending at the semicolon.
        const std::string value = PercentDecoded(pair.substr(eq + 1));
        if (key == "bytes") {
            r.FileBytes = Number(value, -1);
            // The size text is not saved; it is rebuilt from the byte count in the given number
            // style. A negative count leaves it as it was.
            if (r.FileBytes >= 0)
                r.Size = FormatSize(r.FileBytes, format);
        } else if (key == "mtime") {
            r.ModifiedNs = Number(value, -1);
        } else if (key == "format") {
            r.Format = value;
        } else if (key == "rate") {
            r.ChannelInfo.freq = static_cast<std::uint32_t>(Number(value, 0));
        } else if (key == "kbps") {
            r.BitRate = static_cast<std::int32_t>(Number(value, 0));
        } else if (key == "album") {
            r.Album = value;
        } else if (key == "missing") {
            r.Missing = value == "1";
        }
    }
}

} // namespace

MusicInfo RecordOfEntry(const PlayListEntry& entry, const NumberStyle& format, bool checkFile) {
    MusicInfo r;
    r.FileName = entry.location;
    const bool url = IsUrl(entry.location);
    r.Title = !entry.title.empty() ? entry.title : url ? entry.location : BareName(entry.location);
    if (entry.seconds >= 0)
        r.Time = FormatTime(entry.seconds);
    r.Format = url ? std::string() : GetFormatName(FileExtension(entry.location));
    // A station's address or a CD track plays as such; other URLs cannot be played.
    r.Missing = url ? !IsStreamAddress(entry.location) : checkFile && !FileExists(entry.location);
    // Applied last, so a saved format or missing flag wins over the one worked out above.
    if (!entry.extra.empty())
        ApplyExtra(entry.extra, r, format);
    return r;
}

PlayListEntry EntryOfRecord(const MusicInfo& record, bool withExtra) {
    PlayListEntry e;
    e.location = record.FileName;
    e.title = record.Title;
    e.seconds = SecondsOfTime(record.Time);
    if (withExtra) {
        e.extra = "bytes=" + std::to_string(record.FileBytes) +
                  ";mtime=" + std::to_string(record.ModifiedNs) +
                  ";format=" + Escaped(record.Format) +
                  ";rate=" + std::to_string(record.ChannelInfo.freq) +
                  ";kbps=" + std::to_string(record.BitRate) + ";album=" + Escaped(record.Album) +
                  ";missing=" + (record.Missing ? "1" : "0");
    }
    return e;
}

} // namespace quib
