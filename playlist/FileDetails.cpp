#include "playlist/FileDetails.h"

#include "platform/audio/quibaudio.h"
#include "playlist/AddTrack.h"
#include "playlist/TrackText.h"
#include "tags/Id3v1TagReader.h"
#include "tags/OggVorbisTagReader.h"
#include "tags/TagLibReader.h"
#include "tags/TextCodec.h"
#include "tags/WmaTagReader.h"

#include <cctype>
#include <cmath>
#include <ctime>
#include <exception>

#include <sys/stat.h>

namespace quib {

namespace {

std::string LowerAscii(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string UpperAscii(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

const char* CodecName(std::uint32_t ctype) {
    switch (ctype) {
    case QUIB_CTYPE_PCM:
        return "PCM";
    case QUIB_CTYPE_MP1:
        return "MPEG Layer 1";
    case QUIB_CTYPE_MP2:
        return "MPEG Layer 2";
    case QUIB_CTYPE_MP3:
        return "MPEG Layer 3";
    case QUIB_CTYPE_VORBIS:
        return "Vorbis";
    case QUIB_CTYPE_OPUS:
        return "Opus";
    case QUIB_CTYPE_FLAC:
        return "FLAC";
    case QUIB_CTYPE_AAC:
        return "AAC";
    case QUIB_CTYPE_ALAC:
        return "ALAC";
    case QUIB_CTYPE_WMA:
        return "WMA";
    case QUIB_CTYPE_MPC:
        return "Musepack";
    case QUIB_CTYPE_MOD:
        return "MOD";
    default:
        return "";
    }
}

// TagLib first, for every field; the player's own readers fill a title and artist it left
// empty (the Windows-1251 and broken tags they know).
void ReadTags(FileDetails& d, const std::string& extension) {
    TagLibReader tags;
    if (tags.ReadFromFile(d.path)) {
        const TagFields& f = tags.Fields;
        d.title = f.Title;
        d.artist = f.Artist;
        d.album = f.Album;
        d.genre = f.Genre;
        if (f.Year > 0)
            d.year = std::to_string(f.Year);
        if (f.Track > 0)
            d.trackNumber = std::to_string(f.Track);
    }
    if (!d.title.empty() || !d.artist.empty())
        return;
    try {
        if (extension == ".mp3") {
            Id3v1TagReader tag;
            if (tag.ReadFromFile(d.path) && tag.Exists) {
                d.title = tag.Title;
                d.artist = tag.Artist;
            }
        } else if (extension == ".ogg") {
            OggVorbisTagReader ogg;
            if (ogg.ReadFromFile(d.path) && ogg.Valid()) {
                d.title = ogg.Title;
                d.artist = ogg.Artist;
            }
        } else if (extension == ".wma") {
            WmaTagReader wma;
            if (wma.ReadFromFile(d.path) && wma.Valid) {
                d.title = Utf16ToUtf8(wma.Title);
                d.artist = Utf16ToUtf8(wma.Artist);
            }
        }
    } catch (const std::exception&) {
        // A file that changed under the reader has no tags to show; the rest still does.
    }
}

void Measure(FileDetails& d, const std::string& extension) {
    QuibHandle stream = 0;
    if (extension == ".mp4" || extension == ".m4a")
        stream = BASS_MP4_StreamCreateFile(0, d.path.c_str(), 0, 0, 0);
    else if (extension == ".aac")
        stream = BASS_AAC_StreamCreateFile(0, d.path.c_str(), 0, 0, 0);
    else if (extension == ".wma")
        stream = BASS_WMA_StreamCreateFile(0, d.path.c_str(), 0, 0, 0);
    if (stream == 0)
        stream = BASS_StreamCreateFile(0, d.path.c_str(), 0, 0, 0);
    if (stream == 0)
        return;
    d.decodable = true;
    QuibChannelInfo info{};
    BASS_ChannelGetInfo(stream, &info);
    d.sampleRate = static_cast<int>(info.freq);
    d.channels = static_cast<int>(info.chans);
    d.codec = CodecName(info.ctype);
    const QuibBytes length = BASS_ChannelGetLength(stream, QUIB_POS_BYTE);
    double seconds = 0;
    if (length != QUIB_BYTES_ERROR)
        seconds = BASS_ChannelBytes2Seconds(stream, static_cast<std::int64_t>(length));
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    d.seconds = WholeSeconds(static_cast<float>(seconds));
    d.bitRate = info.bitrate > 0 ? static_cast<int>((info.bitrate + 500) / 1000)
                                 : AverageBitRate(static_cast<std::uint64_t>(d.bytes),
                                                  static_cast<float>(seconds));
    BASS_StreamFree(stream);
}

} // namespace

FileDetails ReadFileDetails(const std::string& path) {
    FileDetails d;
    d.path = path;
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return d;
    d.exists = true;
    d.bytes = static_cast<std::int64_t>(st.st_size);
    std::tm local{};
    const std::time_t when = st.st_mtime;
    if (::localtime_r(&when, &local)) {
        char text[32];
        if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) > 0)
            d.modified = text;
    }
    const std::string extension = LowerAscii(FileExtension(path));
    d.format = extension.size() > 1 ? UpperAscii(extension.substr(1)) : std::string();
    ReadTags(d, extension);
    Measure(d, extension);
    return d;
}

} // namespace quib
