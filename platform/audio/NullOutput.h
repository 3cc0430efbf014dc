#pragma once

#include "platform/audio/ChunkSignal.h"
#include "platform/audio/Output.h"
#include "platform/audio/OutputClock.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace quibaudio {

// The "no sound" device: mixes on its own thread at real-time pace, 10 ms at
// a time on a steady clock, and throws the sound away. Tests can switch it
// to a manual clock (it renders only inside Render, on the caller's thread),
// give it a latency and capture what it mixed.
// Threads: the clock thread, and callers of the test controls; `mutex_`
// guards the mode, the capture and the right to run the mixer, so the clock
// thread and Render never mix at the same time.
class NullOutput : public Output {
public:
    // `chunks` wakes the manual clock's Render when a decoder delivers.
    NullOutput(Mixer& mixer, OutputClock& clock, ChunkSignal& chunks);
    ~NullOutput() override;
    bool Start() override;

    void SetManualClock(bool manual);
    // Manual clock only; waits up to a few seconds for the decoders first.
    uint32_t Render(uint32_t frames);
    void SetLatency(uint32_t frames);
    void StartCapture(uint32_t maxFrames);
    uint32_t TakeCapture(float* out, uint32_t maxFrames);

private:
    void ClockLoop();
    void MixLocked(uint32_t frames);
    void UpdateClockLag();

    Mixer& mixer_;
    OutputClock& clock_;
    ChunkSignal& chunks_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool manual_ = false;
    bool quit_ = false;
    uint32_t latency_ = 0;
    std::vector<float> block_;
    std::vector<float> capture_;
    size_t captureMax_ = 0;
    std::thread thread_;
};

} // namespace quibaudio
