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
// A server that takes no sound for this long (stopped, hung) counts as gone.
constexpr std::chrono::milliseconds kSilentServer{2000};
// The stand-in clock's step while the server is away.
constexpr std::chrono::milliseconds kStandInTick{20};
constexpr uint32_t kStandInBlockFrames = kOutputRate / 10;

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
    if (timer_)
        pa_threaded_mainloop_get_api(loop_.get())->time_free(timer_);
    timer_ = nullptr;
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
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_.get());
    timer_ = api->time_new(api, nullptr, &PulseOutput::OnTimer, this);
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
// gets about half of it (70 ms here), and the sink and the server's main thread wake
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
    attr.prebuf = uint32_t(-1);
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

bool PulseOutput::ReadyToWrite(size_t bytes) {
    bool ready = false;
    {
        auto held = mixer_.Lock();
        ready = mixer_.Ready(uint32_t(bytes / kBytesPerFrame), held);
    }
    if (ready || Clock::now() - refillSince_ >= kRefillWait) {
        refilling_ = false;
        return true;
    }
    return false;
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
        if (pa_stream_write(stream_.get(), data, size_t(frames) * kBytesPerFrame, nullptr, 0,
                            PA_SEEK_RELATIVE) < 0)
            return;
        writtenSinceReset_ += frames;
        lastWrite_ = Clock::now();
        bytes -= std::min(bytes, size_t(frames) * kBytesPerFrame);
    }
    ArmTimer(kSilentServer);
}

} // namespace quibaudio
