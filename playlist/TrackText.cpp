#include "playlist/TrackText.h"

#include "tags/ID3v1.h"
#include "tags/OggVorbis.h"
#include "tags/Rounding.h"
#include "tags/TextCodec.h"
#include "tags/WMAfile.h"

#include <array>
#include <cstdio>
#include <exception>

namespace quib {

namespace {

std::string Joined(const std::string& artist, const std::string& title,
                   const std::string& fallback) {
    if (artist.empty() && title.empty())
        return fallback;
    return artist + " - " + title;
}

std::string Mp3Title(const std::string& fileName) {
    TID3v1 tag;
    if (!tag.ReadFromFile(fileName) || !tag.Exists)
        return BareName(fileName);
    return Joined(tag.Artist, tag.Title, BareName(fileName));
}

std::string OggTitle(const std::string& fileName) {
    TOggVorbis ogg;
    try {
        if (!ogg.ReadFromFile(fileName) || !ogg.Valid())
            return BareName(fileName);
    } catch (const std::exception&) {
        // The file went away between the existence check and the read; a
        // reader's failure gives the file-name title.
        return BareName(fileName);
    }
    return Joined(ogg.Artist, ogg.Title, BareName(fileName));
}

std::string WmaTitle(const std::string& fileName) {
    TWMAfile wma;
    if (!wma.ReadFromFile(fileName) || !wma.Valid)
        return BareName(fileName);
    if (wma.Artist.empty() && wma.Title.empty())
        return BareName(fileName);
    return Utf16ToUtf8(wma.Artist + u" - " + wma.Title);
}

bool IsOneOf(const std::string& extension, std::initializer_list<const char*> list) {
    for (const char* e : list)
        if (extension == e)
            return true;
    return false;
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
    const std::string extension = FileExtension(fileName);
    const bool known = IsOneOf(extension, {".mp3", ".ogg", ".wma", ".wav", ".avi", ".wmv", ".flv",
                                           ".mpg", ".DAT", ".mp4"});
    if (!known || !FileExists(fileName))
        return {};
    if (extension == ".mp3")
        return Mp3Title(fileName);
    if (extension == ".ogg")
        return OggTitle(fileName);
    if (extension == ".wma")
        return WmaTitle(fileName);
    return BareName(fileName);
}

std::string GetFormatName(const std::string& extension) {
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
    return ".::None::.";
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

std::string FormatSize(std::int64_t bytes, const TNumberFormat& format) {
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

std::string NowPlayingText(const TMusicInfo& record) {
    return ".:: " + record.Time + " :: " + record.Title + " :: " + record.Format +
           " :: " + std::to_string(RoundedKHz(record.ChannelInfo.freq)) + " kHz, " +
           std::to_string(record.BitRate) + " ::.";
}

std::string ItemInfoText(const TMusicInfo& record) {
    return ".::" + record.Size + " MB " + FormatKHz(static_cast<int>(record.ChannelInfo.freq)) +
           " Khz - " + std::to_string(record.BitRate) + " Kbps";
}

} // namespace quib
