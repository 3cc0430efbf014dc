#pragma once

#include "platform/audio/Output.h"
#include "platform/audio/OutputClock.h"

#include <pulse/pulseaudio.h>

#include <memory>

namespace quibaudio {

// The default output through the sound server's own client library
// (PulseAudio, or PipeWire's PulseAudio service): a stream of 44 100 Hz stereo
// floats with about 100 ms of buffering, so the server wakes a few dozen times
// a second instead of hundreds. After every write the mixer learns how much
// the server still holds before the listener (its own latency report), so the
// heard position stays exact whatever buffering the server chose.
//
// Threads: the client library's mainloop thread runs the write callback (the
// mixer); Start and the destructor run on the library's owning thread and
// take the mainloop lock.
class PulseOutput : public Output {
public:
    PulseOutput(Mixer& mixer, OutputClock& clock);
    ~PulseOutput() override;
    bool Start() override;

    // The buffering asked of the server.
    static constexpr uint32_t kTargetMilliseconds = 100;

private:
    struct LoopDeleter {
        void operator()(pa_threaded_mainloop* loop) const;
    };
    struct ContextDeleter {
        void operator()(pa_context* context) const;
    };
    struct StreamDeleter {
        void operator()(pa_stream* stream) const;
    };

    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnWrite(pa_stream* stream, size_t bytes, void* self);
    bool Connect();
    bool OpenStream();
    void Write(size_t bytes);
    uint32_t HeldFrames();

    Mixer& mixer_;
    OutputClock& clock_;
    std::unique_ptr<pa_threaded_mainloop, LoopDeleter> loop_;
    std::unique_ptr<pa_context, ContextDeleter> context_;
    std::unique_ptr<pa_stream, StreamDeleter> stream_;
    bool running_ = false;
};

} // namespace quibaudio
