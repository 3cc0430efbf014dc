#include "platform/audio/PulseOutput.h"

#include "platform/audio/LastError.h"
#include "platform/audio/Mixer.h"

#include <string>

namespace quibaudio {

namespace {

constexpr uint32_t kBytesPerFrame = sizeof(float) * kOutputChannels;

std::string ContextError(pa_context* context) {
    return std::string("PulseAudio: ") + pa_strerror(pa_context_errno(context));
}

} // namespace

void PulseOutput::LoopDeleter::operator()(pa_threaded_mainloop* loop) const {
    pa_threaded_mainloop_stop(loop);
    pa_threaded_mainloop_free(loop);
}

void PulseOutput::ContextDeleter::operator()(pa_context* context) const {
    pa_context_disconnect(context);
    pa_context_unref(context);
}

void PulseOutput::StreamDeleter::operator()(pa_stream* stream) const {
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

PulseOutput::PulseOutput(Mixer& mixer, OutputClock& clock)
    : mixer_(mixer)
    , clock_(clock) {}

PulseOutput::~PulseOutput() {
    if (!loop_)
        return;
    if (running_) {
        pa_threaded_mainloop_lock(loop_.get());
        // Once the stream is disconnected under the lock, no write callback runs again.
        stream_.reset();
        if (context_)
            pa_context_set_state_callback(context_.get(), nullptr, nullptr);
        context_.reset();
        pa_threaded_mainloop_unlock(loop_.get());
    }
    loop_.reset();
}

bool PulseOutput::Start() {
    loop_.reset(pa_threaded_mainloop_new());
    if (!loop_) {
        SetLastError("PulseAudio: no mainloop");
        return false;
    }
    if (pa_threaded_mainloop_start(loop_.get()) < 0) {
        SetLastError("PulseAudio: the mainloop thread did not start");
        return false;
    }
    running_ = true;
    pa_threaded_mainloop_lock(loop_.get());
    const bool ok = Connect() && OpenStream();
    pa_threaded_mainloop_unlock(loop_.get());
    return ok;
}

void PulseOutput::OnContextState(pa_context*, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseOutput*>(self)->loop_.get(), 0);
}

void PulseOutput::OnStreamState(pa_stream*, void* self) {
    pa_threaded_mainloop_signal(static_cast<PulseOutput*>(self)->loop_.get(), 0);
}

bool PulseOutput::Connect() {
    context_.reset(pa_context_new(pa_threaded_mainloop_get_api(loop_.get()), "Quib"));
    if (!context_) {
        SetLastError("PulseAudio: no context");
        return false;
    }
    pa_context_set_state_callback(context_.get(), &PulseOutput::OnContextState, this);
    if (pa_context_connect(context_.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        SetLastError(ContextError(context_.get()));
        return false;
    }
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context_.get());
        if (state == PA_CONTEXT_READY)
            return true;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            SetLastError(ContextError(context_.get()));
            return false;
        }
        pa_threaded_mainloop_wait(loop_.get());
    }
}

bool PulseOutput::OpenStream() {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, uint32_t(kOutputRate), uint8_t(kOutputChannels)};
    stream_.reset(pa_stream_new(context_.get(), "Quib", &spec, nullptr));
    if (!stream_) {
        SetLastError(ContextError(context_.get()));
        return false;
    }
    pa_stream_set_state_callback(stream_.get(), &PulseOutput::OnStreamState, this);
    pa_stream_set_write_callback(stream_.get(), &PulseOutput::OnWrite, this);
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.tlength = kOutputRate * kTargetMilliseconds / 1000 * kBytesPerFrame;
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING |
                                         PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(stream_.get(), nullptr, &attr, flags, nullptr, nullptr) < 0) {
        SetLastError(ContextError(context_.get()));
        return false;
    }
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(stream_.get());
        if (state == PA_STREAM_READY)
            return true;
        if (!PA_STREAM_IS_GOOD(state)) {
            SetLastError(ContextError(context_.get()));
            return false;
        }
        pa_threaded_mainloop_wait(loop_.get());
    }
}

void PulseOutput::OnWrite(pa_stream*, size_t bytes, void* self) {
    static_cast<PulseOutput*>(self)->Write(bytes);
}

// Frames written to the server that the listener has not heard yet. Before
// the server's first timing report nothing written counts as heard.
uint32_t PulseOutput::HeldFrames() {
    pa_usec_t usec = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream_.get(), &usec, &negative) < 0)
        return uint32_t(clock_.Mixed());
    if (negative)
        return 0;
    return uint32_t(usec * kOutputRate / 1000000);
}

void PulseOutput::Write(size_t bytes) {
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
        bytes -= std::min(bytes, size_t(frames) * kBytesPerFrame);
    }
}

} // namespace quibaudio
