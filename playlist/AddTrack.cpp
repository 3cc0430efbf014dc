#include "playlist/AddTrack.h"

#include "playlist/SourceStream.h"
#include "playlist/TrackText.h"
#include "tags/FileSource.h"
#include "tags/LazyTagFields.h"
#include "tags/Rounding.h"

#include <array>
#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace quib {

namespace {

float StreamSeconds(QuibHandle handle) {
    QuibBytes length = BASS_ChannelGetLength(handle, QUIB_POS_BYTE);
    if (length == QUIB_BYTES_ERROR)
        return 0;
    double seconds = BASS_ChannelBytes2Seconds(handle, static_cast<std::int64_t>(length));
    return std::isfinite(seconds) && seconds > 0 ? static_cast<float>(seconds) : 0.0f;
}

std::string CodecName(QuibHandle handle) {
    std::array<char, 64> name{};
    QuibAudio_ChannelGetCodecName(handle, name.data(), name.size());
    return name.data();
}

int ClampToInt(double value) {
    if (!(value > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (!(value < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace

int WholeSeconds(float seconds) {
    return ClampToInt(RoundHalfAway(seconds));
}

std::int32_t AverageBitRate(std::uint64_t fileBytes, float seconds) {
    if (!(seconds > 0))
        return 0;
    return ClampToInt(RoundHalfEven(double(fileBytes) / (125.0 * double(seconds)) + 0.5));
}

std::optional<int> ScrollBarMax(int count, int itemHeight, int listHeight) {
    if (itemHeight <= 0 || std::int64_t(count) * itemHeight <= listHeight)
        return std::nullopt;
    return count - listHeight / itemHeight;
}

namespace {

using Outcome = TrackMeasurement::Outcome;

// The file is opened once: the audio library and every tag reader read that
// one descriptor, and its size and time are the opened file's.
Outcome Measure(const std::string& FileName, const NumberStyle& format, MusicInfo& r) {
    FileSource file;
    if (FileName.empty() || !file.Open(FileName)) {
        // A regular file that does not open (no read permission) is one the
        // library cannot open either: it leaves only its Size.
        struct stat st {};
        if (FileName.empty() || ::stat(FileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return Outcome::NoFile;
        r.Size = FormatSize(static_cast<std::int64_t>(st.st_size), format);
        return Outcome::Unopenable;
    }
    const auto bytes = static_cast<std::int64_t>(file.Size());
    r.Size = FormatSize(bytes, format);

    // The stream lives until the tags have been read: it decodes nothing
    // before a play, and freeing its buffers (the demuxer's, some 250 KiB)
    // before the tag readers and the record's texts are allocated let each
    // measuring thread's heap hand that memory back and fault it in again
    // for the next file (~9 more page faults a file, a 1000-file drop ~20 %
    // slower). The stream's reads are its own preads, apart from the tag
    // readers' block (SourceStream.h).
    const std::string extension = FileExtension(FileName);
    SourceStream stream(file, FileName, SourceStream::OpenerFor(extension));
    if (stream.Handle() == 0)
        return Outcome::Unopenable;
    BASS_ChannelGetInfo(stream.Handle(), &r.ChannelInfo);
    const float seconds = StreamSeconds(stream.Handle());
    const std::string codec = CodecName(stream.Handle());
    QuibBytes fileBytes = BASS_StreamGetFilePosition(stream.Handle(), QUIB_FILEPOS_END);
    if (fileBytes == QUIB_BYTES_ERROR)
        fileBytes = 0;
    LazyTagFields tags(file, FileName);
    r.FileName = FileName;
    r.Title = GetTrackTitle(FileName, file, tags);
    r.Format = GetFormatName(extension, codec);
    r.Time = FormatTime(WholeSeconds(seconds));
    r.BitRate = AverageBitRate(fileBytes, seconds);
    r.Album = tags.Get() ? tags.Get()->Album : std::string();
    r.FileBytes = bytes;
    r.ModifiedNs = file.ModifiedNs();
    r.Missing = false;
    return Outcome::Measured;
}

} // namespace

bool MeasureTrack(const std::string& FileName, const NumberStyle& format, MusicInfo& r) {
    return Measure(FileName, format, r) == Outcome::Measured;
}

void AddTrack(PlayListModel& model, const std::string& FileName, int Index) {
    if (!FileExists(FileName))
        return;
    MusicInfo* r = model.PlayListData.Slot(model.CurrentPlayList(), Index);
    if (!r || !MeasureTrack(FileName, model.NumberFormat, *r))
        return;
    model.AppendLine();
    if (model.OnTrackAdded)
        model.OnTrackAdded(model.Count());
}

TrackMeasurement MeasureTrack(const std::string& FileName, const NumberStyle& format) {
    TrackMeasurement m;
    m.outcome = Measure(FileName, format, m.record);
    return m;
}

bool StoreTrack(PlayListModel& model, const TrackMeasurement& measured, int Index, TrackHook hook) {
    if (measured.outcome == TrackMeasurement::Outcome::NoFile)
        return false;
    MusicInfo* r = model.PlayListData.Slot(model.CurrentPlayList(), Index);
    if (!r)
        return false;
    if (measured.outcome == TrackMeasurement::Outcome::Unopenable) {
        r->Size = measured.record.Size; // what AddTrack leaves of a file it cannot open
        return false;
    }
    *r = measured.record;
    model.AppendLine();
    if (hook == TrackHook::Call && model.OnTrackAdded)
        model.OnTrackAdded(model.Count());
    return true;
}

} // namespace quib
