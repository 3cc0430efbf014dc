#include "playlist/AddTrack.h"

#include "playlist/TrackText.h"
#include "tags/LazyTagFields.h"
#include "tags/Rounding.h"

#include <array>
#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace quib {

namespace {

// A measuring stream of the audio library, freed on every path.
class MeasureStream {
public:
    explicit MeasureStream(QuibHandle handle)
        : handle_(handle) {}
    ~MeasureStream() {
        if (handle_ != 0)
            BASS_StreamFree(handle_);
    }
    MeasureStream(const MeasureStream&) = delete;
    MeasureStream& operator=(const MeasureStream&) = delete;

    QuibHandle Handle() const { return handle_; }

private:
    QuibHandle handle_;
};

QuibHandle OpenStream(const std::string& fileName, const std::string& extension) {
    const char* path = fileName.c_str();
    if (extension == ".mp4" || extension == ".m4a")
        return BASS_MP4_StreamCreateFile(0, path, 0, 0, 0);
    if (extension == ".aac")
        return BASS_AAC_StreamCreateFile(0, path, 0, 0, 0);
    if (extension == ".wma")
        return BASS_WMA_StreamCreateFile(0, path, 0, 0, 0);
    return BASS_StreamCreateFile(0, path, 0, 0, 0);
}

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

bool MeasureTrack(const std::string& FileName, const NumberStyle& format, MusicInfo& r) {
    struct stat st {};
    if (FileName.empty() || ::stat(FileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    r.Size = FormatSize(static_cast<std::int64_t>(st.st_size), format);

    // The stream is measured and freed before the tags are read: the library
    // starts decoding as soon as a stream exists, so every microsecond it
    // lives costs decoding work that is thrown away.
    const std::string extension = FileExtension(FileName);
    float seconds = 0;
    QuibBytes fileBytes = 0;
    std::string codec;
    {
        MeasureStream stream(OpenStream(FileName, extension));
        if (stream.Handle() == 0)
            return false;
        BASS_ChannelGetInfo(stream.Handle(), &r.ChannelInfo);
        seconds = StreamSeconds(stream.Handle());
        codec = CodecName(stream.Handle());
        fileBytes = BASS_StreamGetFilePosition(stream.Handle(), QUIB_FILEPOS_END);
        if (fileBytes == QUIB_BYTES_ERROR)
            fileBytes = 0;
    }
    LazyTagFields tags(FileName);
    r.FileName = FileName;
    r.Title = GetTrackTitle(FileName, tags);
    r.Format = GetFormatName(extension, codec);
    r.Time = FormatTime(WholeSeconds(seconds));
    r.BitRate = AverageBitRate(fileBytes, seconds);
    r.Album = tags.Get() ? tags.Get()->Album : std::string();
    r.FileBytes = static_cast<std::int64_t>(st.st_size);
    r.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    r.Missing = false;
    return true;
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
    if (!FileExists(FileName))
        return m;
    m.outcome = MeasureTrack(FileName, format, m.record) ? TrackMeasurement::Outcome::Measured
                                                         : TrackMeasurement::Outcome::Unopenable;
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
