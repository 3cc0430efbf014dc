// The Library's streams of other sources: network streams and audio CD tracks.
#include "platform/audio/Backends.h"
#include "platform/audio/CdSource.h"
#include "platform/audio/LastError.h"
#include "platform/audio/Library.h"
#include "platform/audio/StationUrl.h"

#include <algorithm>
#include <cstring>

namespace quibaudio {

namespace {

// Cuts text to the buffer and ends it with a NUL: "Stream" into a size of 4 gives "Str". Callers
// get no sign of the cut.
void CopyCut(const std::string& text, char* out, uint32_t size) {
    // A size of 0 has to leave here, since size - 1 below would wrap round to a huge unsigned
    // count.
    if (!out || size == 0)
        return;
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// Facts that stand in before a byte has arrived: the output's own rate and channel count, with the
// length and file size left at zero.
MediaFacts LiveFacts() {
    MediaFacts facts;
    facts.sampleRate = kOutputRate;
    facts.channels = kOutputChannels;
    facts.info.freq = kOutputRate;
    facts.info.chans = kOutputChannels;
    facts.info.flags = QUIB_INFO_LIVE;
    facts.info.ctype = QUIB_CTYPE_UNKNOWN;
    facts.timeline = Timeline::PacketIndex;
    facts.codecName = "Stream";
    return facts;
}

} // namespace

QuibHandle Library::CreateUrlStream(const char* url) {
    ClearLastError();
    const std::optional<std::string> fetch = url ? StationFetchUrl(url) : std::nullopt;
    if (!fetch) {
        SetLastError("not an http, https or icy address");
        return 0;
    }
    {
        // The lock covers this check alone, so opening the source below does not hold up other
        // callers.
        std::lock_guard lock(api_);
        if (!device_) {
            SetLastError("the audio library is not initialised");
            return 0;
        }
    }
    std::string error;
    const FfmpegTable* ffmpeg = FfmpegBackend(error);
    // Shared between the source, which gets it through openNetStream, and the stream, where
    // NetStatus, NetTitle and NetFailure read it.
    auto state = std::make_shared<SourceState>();
    std::unique_ptr<FrameSource> source(ffmpeg ? ffmpeg->openNetStream(&*fetch, &state, &error)
                                               : nullptr);
    std::unique_ptr<Stream> stream =
        source ? Stream::FromSource(LiveFacts(), std::move(source), error) : nullptr;
    if (!stream) {
        SetLastError(error);
        return 0;
    }
    // Set before AddStream gives out a handle, so a query by that handle finds the state in place.
    stream->netState = state;
    // Connecting starts now, on the stream's own thread, not at the first play.
    stream->EnsureDecoding();
    return AddStream(std::move(stream));
}

uint32_t Library::NetStatus(QuibHandle h, char* reason, uint32_t size) {
    std::lock_guard lock(api_);
    Stream* s = Find(h);
    if (!s || !s->netState) {
        SetLastError("not a network stream");
        return 0;
    }
    // One copy of the report supplies both the text and the status, so the two belong together.
    const SourceState::Report report = s->netState->Get();
    CopyCut(report.reason, reason, size);
    return report.status;
}

uint32_t Library::NetFailure(QuibHandle h) {
    std::lock_guard lock(api_);
    Stream* s = Find(h);
    if (!s || !s->netState) {
        SetLastError("not a network stream");
        return 0;
    }
    return s->netState->Get().failure;
}

uint32_t Library::NetTitle(QuibHandle h, char* title, uint32_t size) {
    std::lock_guard lock(api_);
    Stream* s = Find(h);
    if (!s || !s->netState) {
        SetLastError("not a network stream");
        return 0;
    }
    // As in NetStatus, title and serial come from the same report.
    const SourceState::Report report = s->netState->Get();
    CopyCut(report.title, title, size);
    return report.titleSerial;
}

QuibHandle Library::CreateCdStream(const char* device, uint32_t track) {
    ClearLastError();
    {
        std::lock_guard lock(api_);
        if (!device_) {
            SetLastError("the audio library is not initialised");
            return 0;
        }
    }
    std::string error;
    std::unique_ptr<CdSource> source = CdSource::Open(device ? device : "", track, error);
    if (!source) {
        SetLastError(error);
        return 0;
    }
    // Copied out before the call below, because the order in which arguments are evaluated would
    // not keep source alive for a Facts() call beside the move.
    const MediaFacts facts = source->Facts();
    std::unique_ptr<Stream> stream = Stream::FromSource(facts, std::move(source), error);
    if (!stream) {
        SetLastError(error);
        return 0;
    }
    return AddStream(std::move(stream));
}

uint32_t Library::CdListTracks(const char* device, QuibCdTrack* tracks, uint32_t max) {
    ClearLastError();
    std::string error;
    const std::vector<QuibCdTrack> listed = ListCdTracks(device ? device : "", error);
    if (listed.empty())
        SetLastError(error);
    // Copies at most max entries, while the return value is the full count: with 12 tracks and max
    // 10, ten are copied and 12 returned. Null tracks just asks for the count.
    for (size_t i = 0; tracks && i < listed.size() && i < max; ++i)
        tracks[i] = listed[i];
    return uint32_t(listed.size());
}

uint32_t Library::CdDrive(uint32_t n, char* device, uint32_t size) {
    const std::vector<std::string> drives = CdDrives();
    // An n past the last drive writes an empty string; the count still comes back, so a caller can
    // step n from 0 up to it.
    CopyCut(n < drives.size() ? drives[n] : std::string(), device, size);
    return uint32_t(drives.size());
}

} // namespace quibaudio
