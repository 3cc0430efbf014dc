#include "platform/audio/PulseOutput.h"

#include "platform/audio/LastError.h"
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cstdio>

namespace quibaudio {

namespace {

constexpr uint32_t kBytesPerFrame = sizeof(float) * kOutputChannels;
constexpr uint32_t BytesOf(uint32_t milliseconds) {
    return uint32_t(kOutputRate) * milliseconds / 1000 * kBytesPerFrame;
}

// The server's timing report is interpolated between updates; one a second keeps the
// heard position exact (the server's clock and ours do not drift apart measurably).
constexpr std::chrono::milliseconds kTimingInterval{1000};
// After a flush, how often the output looks whether the decoders can fill the buffer,
// and how long it waits for them at most before it mixes what there is.
constexpr std::chrono::milliseconds kRefillPoll{5};
constexpr std::chrono::milliseconds kRefillWait{200};
constexpr uint32_t kRefillStepFrames = kOutputRate / 50;
// A server that takes no sound for this long (stopped, hung) counts as gone.
constexpr std::chrono::milliseconds kSilentServer{2000};
// The stand-in clock's step while the server is away.
constexpr std::chrono::milliseconds kStandInTick{20};
constexpr uint32_t kStandInBlockFrames = kOutputRate / 10;
// What the output keeps of what it wrote, to rescale: a full buffer and a margin.
constexpr uint32_t kKeptFrames = kOutputRate * (PulseOutput::kTargetMilliseconds + 50) / 1000;
constexpr uint64_t kTargetFrames = uint64_t(kOutputRate) * PulseOutput::kTargetMilliseconds / 1000;
// What a rescale leaves alone: the part of the sink's buffer it may not take back.
constexpr uint32_t kRescaleMarginFrames = kOutputRate / 100;
// A rescale ramps to its factor over this many frames (as the mixer's own ramp).
constexpr uint32_t kRescaleRampFrames = kOutputRate / 100;

std::string ContextError(pa_context* context) {
    return std::string("PulseAudio: ") + pa_strerror(pa_context_errno(context));
}

} // namespace

void PulseOutput::LoopDeleter::operator()(pa_threaded_mainloop* loop) const {
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
}

void PulseOutput::ContextDeleter::operator()(pa_context* context) const {
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
}

void PulseOutput::StreamDeleter::operator()(pa_stream* stream) const {
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

PulseOutput::PulseOutput(Mixer& mixer)
    : mixer_(mixer) {}

PulseOutput::~PulseOutput() {
    if (!loop_)
        return;
    pa_threaded_mainloop_lock(loop_.get());
    // Under the lock no callback runs; once the stream is disconnected and the timer
    // freed, none runs again.
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_.get());
    for (pa_time_event* event : {timer_, endTimer_}) {
        if (event)
            api->time_free(event);
    }
    timer_ = endTimer_ = nullptr;
    DropConnection();
    pa_threaded_mainloop_unlock(loop_.get());
    loop_.reset();
}

bool PulseOutput::Start() {
    loop_.reset(pa_threaded_mainloop_new());
    if (!loop_) {
        SetLastError("PulseAudio: no mainloop");
        return false;
    }
    standInBlock_.assign(size_t(kStandInBlockFrames) * kOutputChannels, 0.0f);
    written_.assign(size_t(kKeptFrames) * kOutputChannels, 0.0f);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_.get());
    timer_ = api->time_new(api, nullptr, &PulseOutput::OnTimer, this);
    endTimer_ = api->time_new(api, nullptr, &PulseOutput::OnEndTimer, this);
    if (pa_threaded_mainloop_start(loop_.get()) < 0) {
        SetLastError("PulseAudio: the mainloop thread did not start");
        return false;
    }
    pa_threaded_mainloop_lock(loop_.get());
    starting_ = true;
    BeginConnect();
    while (phase_ == Phase::Connecting || phase_ == Phase::Opening)
        pa_threaded_mainloop_wait(loop_.get());
    starting_ = false;
    const bool ok = phase_ == Phase::Playing;
    if (!ok) {
        api->time_restart(timer_, nullptr);
        DropConnection();
    }
    pa_threaded_mainloop_unlock(loop_.get());
    if (!ok)
        SetLastError(failure_);
    return ok;
}

void PulseOutput::Discard() {
    if (!loop_)
        return;
    pa_threaded_mainloop_lock(loop_.get());
    // A stream the server has not started yet holds only the first silence; a flush
    // then would leave the client library's interpolated latency tens of
    // milliseconds short for the rest of the stream.
    const pa_timing_info* timing =
        phase_ == Phase::Playing ? pa_stream_get_timing_info(stream_.get()) : nullptr;
    if (timing && timing->playing) {
        if (pa_operation* op = pa_stream_flush(stream_.get(), nullptr, nullptr))
            pa_operation_unref(op);
        // The flush makes the client library forget the write index until the server
        // reports again.
        RequestTiming();
        writtenSinceReset_ = 0;
        refilling_ = true;
        refillSince_ = Clock::now();
        ArmTimer(kRefillPoll);
    }
    pa_threaded_mainloop_unlock(loop_.get());
}

void PulseOutput::ChangeGain(const std::function<float(bool rescalable)>& change) {
    if (!loop_) {
        change(false);
        return;
    }
    pa_threaded_mainloop_lock(loop_.get());
    const bool rescalable = phase_ == Phase::Playing && !refilling_;
    const float factor = change(rescalable);
    if (rescalable && factor >= 0.0f)
        RescaleHeld(factor);
    pa_threaded_mainloop_unlock(loop_.get());
}

// Every frame the server still holds (but the last few milliseconds before the listener)
// is written again times `factor`, ramping to it, over what was written before
// (PA_SEEK_RELATIVE with a negative offset: the server takes back what the sink already
// has). The write index ends where it was, so what is held and the heard position stay.
void PulseOutput::RescaleHeld(float factor) {
    const uint32_t held = HeldFrames();
    if (held <= kRescaleMarginFrames)
        return;
    // At most a full buffer: a sink that starts a stream late reports its own start
    // delay as held too, before what this stream wrote.
    const auto frames = size_t(
        std::min<uint64_t>({held - kRescaleMarginFrames, writtenSinceReset_, kTargetFrames}));
    const size_t kept = written_.size() / kOutputChannels;
    size_t at = (writtenEnd_ + kept - frames) % kept;
    for (size_t i = 0; i < frames; ++i) {
        const float gain = i < kRescaleRampFrames
                               ? 1.0f + (factor - 1.0f) * float(i + 1) / float(kRescaleRampFrames)
                               : factor;
        float* frame = written_.data() + (at + i) % kept * kOutputChannels;
        frame[0] *= gain;
        frame[1] *= gain;
    }
    int64_t offset = -int64_t(frames * kBytesPerFrame);
    for (size_t left = frames; left > 0;) {
        const size_t piece = std::min(left, kept - at);
        if (pa_stream_write(stream_.get(), written_.data() + at * kOutputChannels,
                            piece * kBytesPerFrame, nullptr, offset, PA_SEEK_RELATIVE) < 0)
            return;
        offset = 0;
        left -= piece;
        at = (at + piece) % kept;
    }
}

void PulseOutput::KeepWritten(const float* frames, uint32_t count) {
    const size_t kept = written_.size() / kOutputChannels;
    for (uint32_t done = 0; done < count;) {
        const size_t piece = std::min<size_t>(count - done, kept - writtenEnd_);
        std::copy_n(frames + size_t(done) * kOutputChannels, piece * kOutputChannels,
                    written_.data() + writtenEnd_ * kOutputChannels);
        done += uint32_t(piece);
        writtenEnd_ = (writtenEnd_ + piece) % kept;
    }
}

void PulseOutput::OnContextState(pa_context*, void* self) {
    static_cast<PulseOutput*>(self)->ContextChanged();
}

void PulseOutput::OnStreamState(pa_stream*, void* self) {
    static_cast<PulseOutput*>(self)->StreamChanged();
}

void PulseOutput::OnWrite(pa_stream*, size_t bytes, void* self) {
    static_cast<PulseOutput*>(self)->Write(bytes);
}

void PulseOutput::OnTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    static_cast<PulseOutput*>(self)->Tick();
}

void PulseOutput::OnEndTimer(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
    static_cast<PulseOutput*>(self)->WatchEnds();
}

void PulseOutput::WatchEnds() {
    const std::optional<uint64_t> frames = mixer_.CheckEnds();
    if (!frames)
        return;
    timeval when{};
    pa_gettimeofday(&when);
    pa_timeval_add(&when, pa_usec_t(*frames * 1000000 / kOutputRate + 1000));
    pa_threaded_mainloop_get_api(loop_.get())->time_restart(endTimer_, &when);
}

void PulseOutput::ArmTimer(std::chrono::milliseconds after) {
    timeval when{};
    pa_gettimeofday(&when);
    pa_timeval_add(&when, pa_usec_t(std::chrono::microseconds(after).count()));
    pa_threaded_mainloop_get_api(loop_.get())->time_restart(timer_, &when);
}

void PulseOutput::BeginConnect() {
    attemptStarted_ = Clock::now();
    phase_ = Phase::Connecting;
    context_.reset(pa_context_new(pa_threaded_mainloop_get_api(loop_.get()), "Quib"));
    if (!context_) {
        ConnectionLost("PulseAudio: no context");
        return;
    }
    pa_context_set_state_callback(context_.get(), &PulseOutput::OnContextState, this);
    if (pa_context_connect(context_.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        ConnectionLost(ContextError(context_.get()));
        return;
    }
    ArmTimer(away_ ? kStandInTick : kAnswerDeadline);
}

void PulseOutput::ContextChanged() {
    const pa_context_state_t state = pa_context_get_state(context_.get());
    if (state == PA_CONTEXT_READY) {
        if (!OpenStream())
            ConnectionLost(ContextError(context_.get()));
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
        ConnectionLost(ContextError(context_.get()));
    }
}

// With PA_STREAM_ADJUST_LATENCY the server splits tlength between the stream's buffer
// and the sink, giving the sink (tlength - 2 minreq) / 2: with a small minreq the sink
// gets about half of it (120 ms here), and the sink and the server's main thread wake
// once per sink period. A larger minreq takes that away from the sink (at minreq =
// tlength / 2 the sink is left with almost nothing and wakes hundreds of times a second).
bool PulseOutput::OpenStream() {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, uint32_t(kOutputRate), uint8_t(kOutputChannels)};
    stream_.reset(pa_stream_new(context_.get(), "Quib", &spec, nullptr));
    if (!stream_)
        return false;
    pa_stream_set_state_callback(stream_.get(), &PulseOutput::OnStreamState, this);
    pa_stream_set_write_callback(stream_.get(), &PulseOutput::OnWrite, this);
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.tlength = BytesOf(kTargetMilliseconds);
    attr.prebuf = kRefillStepFrames * kBytesPerFrame;
    attr.minreq = BytesOf(kRequestMilliseconds);
    attr.fragsize = uint32_t(-1);
    // No automatic timing updates: they would ask the server ten times a second.
    const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream_.get(), nullptr, &attr, flags, nullptr, nullptr) < 0)
        return false;
    phase_ = Phase::Opening;
    return true;
}

void PulseOutput::StreamChanged() {
    const pa_stream_state_t state = pa_stream_get_state(stream_.get());
    if (state == PA_STREAM_READY) {
        if (away_)
            std::fprintf(stderr, "quibaudio: connected to the sound server again\n");
        away_ = false;
        phase_ = Phase::Playing;
        writtenSinceReset_ = 0;
        refilling_ = false;
        lastWrite_ = Clock::now();
        ArmTimer(kSilentServer);
        RequestTiming();
        if (starting_)
            pa_threaded_mainloop_signal(loop_.get(), 0);
    } else if (!PA_STREAM_IS_GOOD(state)) {
        ConnectionLost(ContextError(context_.get()));
    }
}

// The connection is given up at once (no callback of it runs again) and freed by the
// next tick, outside the client library's own callback.
void PulseOutput::ConnectionLost(const std::string& reason) {
    failure_ = reason;
    if (stream_) {
        pa_stream_set_write_callback(stream_.get(), nullptr, nullptr);
        pa_stream_set_state_callback(stream_.get(), nullptr, nullptr);
    }
    if (context_)
        pa_context_set_state_callback(context_.get(), nullptr, nullptr);
    const bool wasPlaying = phase_ == Phase::Playing;
    phase_ = Phase::Lost;
    if (starting_) {
        pa_threaded_mainloop_signal(loop_.get(), 0);
        return;
    }
    if (wasPlaying && !away_) {
        std::fprintf(stderr,
                     "quibaudio: the sound server went away (%s); playing on without sound and "
                     "connecting again every second\n",
                     reason.c_str());
        away_ = true;
        standInSince_ = Clock::now();
        standInMixed_ = 0;
    }
    ArmTimer(std::chrono::milliseconds(0));
}

void PulseOutput::DropConnection() {
    stream_.reset();
    context_.reset();
}

void PulseOutput::Tick() {
    const Clock::time_point now = Clock::now();
    if (phase_ == Phase::Lost)
        DropConnection();
    if (away_)
        StandInClock(now);
    const bool attempting = phase_ == Phase::Connecting || phase_ == Phase::Opening;
    if (attempting && now - attemptStarted_ >= kAnswerDeadline) {
        hung_ = starting_;
        ConnectionLost("PulseAudio: the sound server did not answer within " +
                       std::to_string(kAnswerDeadline.count() / 1000) + " s");
        DropConnection();
        if (starting_)
            return;
    }
    if (phase_ == Phase::Lost && away_ && now - attemptStarted_ >= kReconnectInterval)
        BeginConnect();
    if (phase_ == Phase::Playing) {
        if (refilling_)
            Write(pa_stream_writable_size(stream_.get()));
        else if (now - lastWrite_ >= kSilentServer)
            ConnectionLost("PulseAudio: the sound server stopped taking sound");
        else
            ArmTimer(std::chrono::duration_cast<std::chrono::milliseconds>(kSilentServer -
                                                                           (now - lastWrite_)));
    } else if (away_) {
        ArmTimer(kStandInTick);
    }
}

// While the server is away the mix goes on in real time into a block that nobody hears,
// so positions advance, streams end and their end syncs run.
void PulseOutput::StandInClock(Clock::time_point now) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - standInSince_);
    const uint64_t due = uint64_t(elapsed.count()) * kOutputRate / 1000000;
    // A loop that was held up (a suspended machine) does not catch up more than 200 ms.
    const uint64_t catchUp = kOutputRate / 5;
    if (due > standInMixed_ + catchUp)
        standInMixed_ = due - catchUp;
    while (standInMixed_ < due) {
        const auto frames = uint32_t(std::min<uint64_t>(due - standInMixed_, kStandInBlockFrames));
        mixer_.Render(standInBlock_.data(), frames, 0);
        standInMixed_ += frames;
    }
}

void PulseOutput::RequestTiming() {
    if (pa_operation* op = pa_stream_update_timing_info(stream_.get(), nullptr, nullptr))
        pa_operation_unref(op);
    lastTiming_ = Clock::now();
}

// Frames written to the server that the listener has not heard yet.
uint32_t PulseOutput::HeldFrames() {
    pa_usec_t usec = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream_.get(), &usec, &negative) < 0)
        return uint32_t(std::min<uint64_t>(writtenSinceReset_, UINT32_MAX));
    if (negative)
        return 0;
    return uint32_t(usec * kOutputRate / 1000000);
}

// After a flush the writes wait until every playing stream can fill them, so a seek or a
// new stream does not start with silence; while a decoder is still catching up, what it
// has goes out 20 ms at a time (the server starts playing from 20 ms on).
bool PulseOutput::ReadyToWrite(size_t& bytes) {
    const auto frames = uint32_t(bytes / kBytesPerFrame);
    const uint32_t step = std::min(frames, kRefillStepFrames);
    bool all = false;
    bool some = false;
    {
        auto held = mixer_.Lock();
        all = mixer_.Ready(frames, held);
        some = all || mixer_.Ready(step, held);
    }
    if (all || Clock::now() - refillSince_ >= kRefillWait) {
        refilling_ = false;
        return true;
    }
    bytes = size_t(step) * kBytesPerFrame;
    return some;
}

void PulseOutput::Write(size_t bytes) {
    if (phase_ != Phase::Playing)
        return;
    if (bytes == size_t(-1) || bytes < kBytesPerFrame || (refilling_ && !ReadyToWrite(bytes))) {
        if (refilling_)
            ArmTimer(kRefillPoll);
        return;
    }
    if (Clock::now() - lastTiming_ >= kTimingInterval)
        RequestTiming();
    while (bytes >= kBytesPerFrame) {
        void* data = nullptr;
        size_t size = bytes;
        if (pa_stream_begin_write(stream_.get(), &data, &size) < 0 || !data)
            return;
        const uint32_t frames = uint32_t(size / kBytesPerFrame);
        if (frames == 0) {
            pa_stream_cancel_write(stream_.get());
            return;
        }
        mixer_.Render(static_cast<float*>(data), frames, HeldFrames() + frames);
        KeepWritten(static_cast<const float*>(data), frames);
        if (pa_stream_write(stream_.get(), data, size_t(frames) * kBytesPerFrame, nullptr, 0,
                            PA_SEEK_RELATIVE) < 0)
            return;
        writtenSinceReset_ += frames;
        lastWrite_ = Clock::now();
        bytes -= std::min(bytes, size_t(frames) * kBytesPerFrame);
    }
    ArmTimer(refilling_ ? kRefillPoll : kSilentServer);
    WatchEnds();
}

} // namespace quibaudio
