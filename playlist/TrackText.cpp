#include "playlist/TrackText.h"

#include "tags/FileSource.h"
#include "tags/Id3v1TagReader.h"
#include "tags/OggVorbisTagReader.h"
#include "tags/Rounding.h"
#include "tags/TagLibReader.h"
#include "tags/TextCodec.h"
#include "tags/WmaTagReader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <optional>

namespace quib {

namespace {

std::optional<std::string> Joined(const std::string& artist, const std::string& title) {
    if (artist.empty() && title.empty())
        return std::nullopt;
    return artist + " - " + title;
}

std::size_t CodePoints(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The first `count` characters of UTF-8 text.
std::string_view FirstCodePoints(std::string_view utf8, std::size_t count) {
    std::size_t i = 0;
    for (; i < utf8.size(); ++i)
        if ((utf8[i] & 0xC0) != 0x80 && count-- == 0)
            break;
    return utf8.substr(0, i);
}

// An ID3v1 field holds 30 bytes (30 characters in Windows-1251). A tagger
// that writes both tags cuts the longer text to fit; the field then reads as
// the first 30 characters of the other tag's text, trailing blanks trimmed.
constexpr std::size_t kID3v1Field = 30;

bool MayBeCut(const std::string& id3v1Text) {
    return CodePoints(id3v1Text) + 1 >= kID3v1Field;
}

const std::string& Uncut(const std::string& id3v1Text, const std::string& longer) {
    const bool cutFromLonger =
        CodePoints(longer) > kID3v1Field &&
        TrimTrailingControl(FirstCodePoints(longer, kID3v1Field)) == id3v1Text;
    return cutFromLonger ? longer : id3v1Text;
}

std::optional<std::string> Mp3Title(ByteSource& file, LazyTagFields& tags) {
    Id3v1TagReader tag;
    if (!tag.ReadFrom(file) || !tag.Exists)
        return std::nullopt;
    if (!MayBeCut(tag.Artist) && !MayBeCut(tag.Title))
        return Joined(tag.Artist, tag.Title);
    const TagFields* other = tags.Get();
    if (!other)
        return Joined(tag.Artist, tag.Title);
    return Joined(Uncut(tag.Artist, other->Artist), Uncut(tag.Title, other->Title));
}

std::optional<std::string> OggTitle(ByteSource& file) {
    OggVorbisTagReader ogg;
    try {
        if (!ogg.ReadFrom(file) || !ogg.Valid())
            return std::nullopt;
    } catch (const std::exception&) {
        // A reader's failure gives the file-name title.
        return std::nullopt;
    }
    return Joined(ogg.Artist, ogg.Title);
}

std::optional<std::string> WmaTitle(ByteSource& file) {
    WmaTagReader wma;
    if (!wma.ReadFrom(file) || !wma.Valid)
        return std::nullopt;
    if (wma.Artist.empty() && wma.Title.empty())
        return std::nullopt;
    return Utf16ToUtf8(wma.Artist + u" - " + wma.Title);
}

// The title from the player's own readers of .mp3, .ogg and .wma files;
// nothing where they find no tag (or for any other extension).
std::optional<std::string> OwnReaderTitle(ByteSource& file, const std::string& extension,
                                          LazyTagFields& tags) {
    if (extension == ".mp3")
        return Mp3Title(file, tags);
    if (extension == ".ogg")
        return OggTitle(file);
    if (extension == ".wma")
        return WmaTitle(file);
    return std::nullopt;
}

// The bare name, or the whole name of a file that is all extension (".mp3"),
// so that a file that was added never has an empty row.
std::string ShownName(const std::string& fileName) {
    std::string bare = BareName(fileName);
    if (!bare.empty())
        return bare;
    const auto slash = fileName.find_last_of('/');
    return fileName.substr(slash == std::string::npos ? 0 : slash + 1);
}

std::string GroupThousands(std::string digits, const std::string& separator) {
    if (separator.empty())
        return digits;
    for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), separator);
    return digits;
}

int RoundedKHz(std::int64_t hz) {
    return static_cast<int>(RoundHalfEven(hz / 1000.0));
}

} // namespace

std::string GetTrackTitle(const std::string& fileName) {
    if (!FileExists(fileName))
        return {};
    FileSource file;
    if (!file.Open(fileName))
        return ShownName(fileName); // no tag can be read
    LazyTagFields tags(file, fileName);
    return GetTrackTitle(fileName, file, tags);
}

std::string GetTrackTitle(const std::string& fileName, ByteSource& file, LazyTagFields& tags) {
    if (auto own = OwnReaderTitle(file, FileExtension(fileName), tags))
        return *own;
    if (const TagFields* fields = tags.Get())
        if (auto joined = Joined(fields->Artist, fields->Title))
            return *joined;
    return ShownName(fileName);
}

std::string GetFormatName(const std::string& extension, const std::string& codecName) {
    if (extension == ".mp3")
        return "MP3";
    if (extension == ".mp4")
        return "MP4";
    if (extension == ".wav")
        return "WAV";
    if (extension == ".wma")
        return "WMA";
    if (extension == ".ogg")
        return "OGG";
    return codecName.empty() ? ".::None::." : codecName;
}

std::string FormatTime(int seconds) {
    const int h = seconds / 3600;
    const int r = seconds % 3600;
    std::array<char, 48> text{};
    if (h != 0)
        std::snprintf(text.data(), text.size(), "%2.2d:%2.2d:%2.2d", h, r / 60, r % 60);
    else
        std::snprintf(text.data(), text.size(), "%2.2d:%2.2d", r / 60, r % 60);
    return text.data();
}

std::string FormatSize(std::int64_t bytes, const NumberStyle& format) {
    // Hundredths of a megabyte, rounded half away from zero; exact for any
    // byte count because the division is done in integers.
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    const bool negative = bytes < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(bytes) : static_cast<std::uint64_t>(bytes);
    const std::uint64_t rest = magnitude % kMegabyte;
    const std::uint64_t hundredths = magnitude / kMegabyte * 100 + (rest * 200 / kMegabyte + 1) / 2;
    if (hundredths == 0)
        return "zero";
    std::array<char, 4> decimals{};
    std::snprintf(decimals.data(), decimals.size(), "%02u", unsigned(hundredths % 100));
    return (negative ? "-" : "") +
           GroupThousands(std::to_string(hundredths / 100), format.ThousandSeparator) +
           format.DecimalSeparator + decimals.data();
}

std::string FormatKHz(int hz) {
    return std::to_string(RoundedKHz(hz));
}

std::string NowPlayingText(const MusicInfo& record) {
    return ".:: " + record.Time + " :: " + record.Title + " :: " + record.Format +
           " :: " + std::to_string(RoundedKHz(record.ChannelInfo.freq)) + " kHz, " +
           std::to_string(record.BitRate) + " ::.";
}

std::string ItemInfoText(const MusicInfo& record) {
    return ".::" + record.Size + " MB " + FormatKHz(static_cast<int>(record.ChannelInfo.freq)) +
           " Khz - " + std::to_string(record.BitRate) + " Kbps";
}

} // namespace quib
