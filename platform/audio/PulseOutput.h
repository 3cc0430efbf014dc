#pragma once

#include "platform/audio/Output.h"
#include "platform/audio/OutputClock.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace quibaudio {

// The default output through the sound server's own client library
// (PulseAudio, or PipeWire's PulseAudio service): a stream of 44 100 Hz stereo
// floats with 250 ms of buffering, so the server wakes about eight times a
// second per thread. After every write the mixer learns how much the server
// still holds before the listener (its own latency report), so the heard
// position stays exact whatever buffering the server chose. What the buffer
// would delay is taken back: Discard flushes what the server holds (the next
// write waits, briefly, until the decoders can fill it), ChangeGain rescales
// it and writes it again, and a timer reports an end when it is heard.
//
// The server must answer within kAnswerDeadline while starting, or Start fails
// with ServerHung(). A server that goes away while playing (or takes no sound
// for 2 s: stopped, hung) is replaced by a real-time clock that mixes and
// throws the sound away (positions advance, streams end, end syncs run) while
// the output connects again every second.
//
// Threads: the client library's mainloop thread runs every callback and timer
// (the mixer, the stand-in clock, the reconnection); Start, Discard, ChangeGain
// and the destructor run on the library's owning thread and take the mainloop lock,
// which guards everything below.
class PulseOutput : public Output {
public:
    explicit PulseOutput(Mixer& mixer);
    ~PulseOutput() override;
    bool Start() override;
    void Discard() override;
    void ChangeGain(const std::function<float(bool rescalable)>& change) override;
    // After a failed Start: the server took the connection but did not answer in time.
    bool ServerHung() const { return hung_; }

    // The buffering asked of the server (tlength): what a volume change of one of two
    // audible streams (a cross-fade) waits for; everything else is taken back.
    static constexpr uint32_t kTargetMilliseconds = 250;
    // The smallest request the server sends; small, so that it can give most of the
    // buffering to the sink (see OpenStream).
    static constexpr uint32_t kRequestMilliseconds = 5;
    static constexpr std::chrono::milliseconds kAnswerDeadline{3000};
    static constexpr std::chrono::milliseconds kReconnectInterval{1000};

private:
    enum class Phase { Idle, Connecting, Opening, Playing, Lost };
    using Clock = std::chrono::steady_clock;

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
    static void OnTimer(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv,
                        void* self);

    void BeginConnect();
    void ContextChanged();
    bool OpenStream();
    void StreamChanged();
    void ConnectionLost(const std::string& reason);
    void DropConnection();
    void Write(size_t bytes);
    bool ReadyToWrite(size_t& bytes);
    uint32_t HeldFrames();
    void KeepWritten(const float* frames, uint32_t count);
    void RescaleHeld(float factor);
    void RequestTiming();
    void Tick();
    void StandInClock(Clock::time_point now);
    void ArmTimer(std::chrono::milliseconds after);
    static void OnEndTimer(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv,
                           void* self);
    void WatchEnds();

    Mixer& mixer_;
    std::unique_ptr<pa_threaded_mainloop, LoopDeleter> loop_;
    std::unique_ptr<pa_context, ContextDeleter> context_;
    std::unique_ptr<pa_stream, StreamDeleter> stream_;
    pa_time_event* timer_ = nullptr;
    // Fires when a stream's end is due to be heard: the writes come a sink period apart,
    // too seldom to report an end (and let the player start the next track) in time.
    pa_time_event* endTimer_ = nullptr;
    Phase phase_ = Phase::Idle;
    bool starting_ = false;
    bool hung_ = false;
    // The server went away while playing; the stand-in clock runs.
    bool away_ = false;
    std::string failure_;
    Clock::time_point attemptStarted_;
    Clock::time_point lastTiming_;
    Clock::time_point lastWrite_;
    // Frames written since the stream started or was flushed: all of them are held
    // until the server's first timing report after that.
    uint64_t writtenSinceReset_ = 0;
    // After a flush: the first write waits until every playing stream can fill it.
    bool refilling_ = false;
    Clock::time_point refillSince_;
    // The last frames written, as written (a ring), for RescaleHeld.
    std::vector<float> written_;
    size_t writtenEnd_ = 0;
    // The stand-in clock while the server is away.
    Clock::time_point standInSince_;
    uint64_t standInMixed_ = 0;
    std::vector<float> standInBlock_;
};

} // namespace quibaudio
