/*
 * Collects what can be learned of one file into a FileDetails. ReadFileDetails opens the file once
 * and passes that FileSource through three steps: the file's size, time and extension, then its
 * tags, then the stream's measurements. The order matters, because the average bit rate is worked
 * out from the size stored by the first step. A step that finds nothing leaves its fields at their
 * empty or zero defaults, and the later ones still run.
 */
#include "playlist/FileDetails.h"

#include "platform/audio/quibaudio.h"
#include "playlist/AddTrack.h"
#include "playlist/SourceStream.h"
#include "playlist/TrackText.h"
#include "tags/FileSource.h"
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
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // the bytes of non-ASCII names are where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string UpperAscii(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// An unlisted type gives "", which FileDetails takes as unknown.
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
void ReadTags(FileDetails& d, FileSource& file, const std::string& extension) {
    TagLibReader tags;
    if (tags.ReadFrom(file, d.path)) {
        const TagFields& f = tags.Fields;
        d.title = f.Title;
        d.artist = f.Artist;
        d.album = f.Album;
        d.genre = f.Genre;
        // Zero means the tag has no year, so the text stays empty instead of showing "0"; the
        // track number below is treated alike.
        if (f.Year > 0)
            d.year = std::to_string(f.Year);
        if (f.Track > 0)
            d.trackNumber = std::to_string(f.Track);
    }
    // One of the two is enough to stop here: a file with a title but no artist keeps the artist
    // empty, so that the fields never mix two readers' results.
    if (!d.title.empty() || !d.artist.empty())
        return;
    try {
        if (extension == ".mp3") {
            Id3v1TagReader tag;
            if (tag.ReadFrom(file) && tag.Exists) {
                d.title = tag.Title;
                d.artist = tag.Artist;
            }
        } else if (extension == ".ogg") {
            OggVorbisTagReader ogg;
            if (ogg.ReadFrom(file) && ogg.Valid()) {
                d.title = ogg.Title;
                d.artist = ogg.Artist;
            }
        } else if (extension == ".wma") {
            WmaTagReader wma;
            if (wma.ReadFrom(file) && wma.Valid) {
                // This reader holds its texts in UTF-16, while FileDetails keeps UTF-8.
                d.title = Utf16ToUtf8(wma.Title);
                d.artist = Utf16ToUtf8(wma.Artist);
            }
        }
    } catch (const std::exception&) {
        // A file that changed under the reader has no tags to show; the rest still does.
    }
}

// Fills the technical fields from an open stream. d.bytes must be set already, since the average
// bit rate depends on it.
void MeasureStream(FileDetails& d, QuibHandle stream) {
    d.decodable = true;
    QuibChannelInfo info{};
    BASS_ChannelGetInfo(stream, &info);
    d.sampleRate = static_cast<int>(info.freq);
    d.channels = static_cast<int>(info.chans);
    d.codec = CodecName(info.ctype);
    const QuibBytes length = BASS_ChannelGetLength(stream, QUIB_POS_BYTE);
    double seconds = 0;
    // A length the library cannot tell leaves seconds at 0, and AverageBitRate then gives 0 as
    // well.
    if (length != QUIB_BYTES_ERROR)
        seconds = BASS_ChannelBytes2Seconds(stream, static_cast<std::int64_t>(length));
    // Converting a NaN or an infinity to an integer is undefined, so such a value becomes 0 before
    // WholeSeconds sees it.
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    d.seconds = WholeSeconds(static_cast<float>(seconds));
    // The library's value is in bit/s and is rounded to the nearest kbit/s: 127600 gives 128100 /
    // 1000 = 128. Without one, the average over the whole file is used, tags and pictures
    // included.
    d.bitRate = info.bitrate > 0 ? static_cast<int>((info.bitrate + 500) / 1000)
                                 : AverageBitRate(static_cast<std::uint64_t>(d.bytes),
                                                  static_cast<float>(seconds));
}

// The opener the extension picks, then any other format when that one refuses the file.
void Measure(FileDetails& d, const FileSource& file, const std::string& extension) {
    const SourceStream::Opener own = SourceStream::OpenerFor(extension);
    {
        // The inner block ends this stream's life before the second attempt opens another on the
        // same file.
        SourceStream stream(file, d.path, own);
        if (stream.Handle() != 0) {
            MeasureStream(d, stream.Handle());
            return;
        }
    }
    // The general opener has just been tried, so a second attempt would only repeat the failure.
    if (own == &BASS_StreamCreateFileUser)
        return;
    SourceStream any(file, d.path, &BASS_StreamCreateFileUser);
    if (any.Handle() != 0)
        MeasureStream(d, any.Handle());
}

// Whole seconds, rounded down also before 1970.
std::time_t FloorSeconds(std::int64_t ns) {
    constexpr std::int64_t kSecond = 1000000000;
    // Division truncates toward zero, so a negative remainder takes one more off: -1500000000 ns
    // gives -1 with a remainder of -500000000, hence -2.
    return static_cast<std::time_t>(ns / kSecond - (ns % kSecond < 0 ? 1 : 0));
}

void TakeFileFacts(FileDetails& d, std::int64_t bytes, std::time_t modified) {
    d.exists = true;
    d.bytes = bytes;
    std::tm local{};
    // A time that cannot be converted leaves d.modified empty.
    if (::localtime_r(&modified, &local)) {
        char text[32];
        if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) > 0)
            d.modified = text;
    }
    const std::string extension = LowerAscii(FileExtension(d.path));
    // The extension includes its dot, so a length of 1 is a name ending in a dot, which has no
    // format to show.
    d.format = extension.size() > 1 ? UpperAscii(extension.substr(1)) : std::string();
}

} // namespace

FileDetails ReadFileDetails(const std::string& path) {
    FileDetails d;
    d.path = path;
    if (path.empty())
        return d;
    // One open: TagLib, the own readers and the audio library read the same descriptor.
    FileSource file;
    if (!file.Open(path)) {
        // A regular file that does not open shows its size and time, nothing read from it.
        struct stat st {};
        // Folders and devices are left out, so for them exists stays false.
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            TakeFileFacts(d, static_cast<std::int64_t>(st.st_size), st.st_mtime);
        return d;
    }
    TakeFileFacts(d, static_cast<std::int64_t>(file.Size()), FloorSeconds(file.ModifiedNs()));
    const std::string extension = LowerAscii(FileExtension(path));
    ReadTags(d, file, extension);
    Measure(d, file, extension);
    return d;
}

} // namespace quib
