#include "platform/audio/NullOutput.h"

#include "platform/audio/Mixer.h"

#include <algorithm>
#include <chrono>

namespace quibaudio {

namespace {
constexpr uint32_t kBlockFrames = kOutputRate / 100;
constexpr uint32_t kManualBlockFrames = 1024;
constexpr uint64_t kChunksAhead = 8;
constexpr std::chrono::milliseconds kBlockPeriod{10};
constexpr std::chrono::seconds kDecoderWait{5};
// A stream that becomes ready without a new chunk (a seek that drops stale chunks) is seen
// after this long at most.
constexpr std::chrono::microseconds kChunkWait{2000};
} // namespace

NullOutput::NullOutput(Mixer& mixer, OutputClock& clock, ChunkSignal& chunks)
    : mixer_(mixer)
    , clock_(clock)
    , chunks_(chunks)
    , block_(size_t(kManualBlockFrames) * 2) {
    UpdateClockLag();
}

NullOutput::~NullOutput() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool NullOutput::Start() {
    thread_ = std::thread(&NullOutput::ClockLoop, this);
    return true;
}

void NullOutput::UpdateClockLag() {
    // An ideal device: a block starts playing when it is mixed.
    if (manual_)
        clock_.Configure(latency_, latency_, false);
    else
        clock_.Configure(latency_ + kBlockFrames, latency_, true);
}

void NullOutput::SetManualClock(bool manual) {
    {
        std::lock_guard lock(mutex_);
        manual_ = manual;
        UpdateClockLag();
    }
    changed_.notify_all();
}

void NullOutput::SetLatency(uint32_t frames) {
    std::lock_guard lock(mutex_);
    latency_ = frames;
    UpdateClockLag();
}

void NullOutput::StartCapture(uint32_t maxFrames) {
    std::lock_guard lock(mutex_);
    capture_.clear();
    captureMax_ = size_t(maxFrames) * 2;
    capture_.reserve(captureMax_);
}

uint32_t NullOutput::TakeCapture(float* out, uint32_t maxFrames) {
    std::lock_guard lock(mutex_);
    const size_t n = std::min(capture_.size(), size_t(maxFrames) * 2);
    std::copy(capture_.begin(), capture_.begin() + n, out);
    capture_.erase(capture_.begin(), capture_.begin() + n);
    return uint32_t(n / 2);
}

void NullOutput::MixLocked(uint32_t frames) {
    mixer_.Render(block_.data(), frames);
    const size_t room = captureMax_ - std::min(captureMax_, capture_.size());
    const size_t keep = std::min(room, size_t(frames) * 2);
    capture_.insert(capture_.end(), block_.begin(), block_.begin() + keep);
}

uint32_t NullOutput::Render(uint32_t frames) {
    std::unique_lock lock(mutex_);
    if (!manual_)
        return 0;
    uint32_t done = 0;
    while (done < frames) {
        const uint32_t n = std::min(kManualBlockFrames, frames - done);
        const auto giveUp = std::chrono::steady_clock::now() + kDecoderWait;
        for (;;) {
            const ChunkSignal::Seen seen = chunks_.Now();
            bool ready;
            {
                auto held = mixer_.Lock();
                ready = mixer_.Ready(n, held);
            }
            if (ready || std::chrono::steady_clock::now() > giveUp)
                break;
            // A stream short of one block has most of its queue free: waiting
            // for several chunks lets the decoders run ahead instead of waking
            // this thread for every one; a stream's last chunk wakes it at once.
            chunks_.WaitFor(seen, kChunksAhead, kChunkWait);
        }
        MixLocked(n);
        done += n;
    }
    return done;
}

void NullOutput::ClockLoop() {
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (manual_) {
            changed_.wait(lock, [&] { return quit_ || !manual_; });
            next = std::chrono::steady_clock::now();
            continue;
        }
        MixLocked(kBlockFrames);
        next += kBlockPeriod;
        changed_.wait_until(lock, next, [&] { return quit_ || manual_; });
    }
}

} // namespace quibaudio
