#pragma once

#include "platform/audio/Equalizer.h"
#include "platform/audio/OutputClock.h"
#include "platform/audio/Stream.h"

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace quibaudio {

// Mixes every playing stream into the output's 44 100 Hz stereo floats, each
// times its ramped volume, then times the ramped master volume; keeps the
// marks from which a stream's heard position is read, and notices when a
// stream's end has been heard.
//
// Lock: `Lock()` guards the stream list and every stream's MixState. The
// output thread holds it for one Render (CPU work only: no I/O, no waiting,
// no allocation); API calls hold it only for constant-time bookkeeping. The
// decoder threads never take it: they hand chunks over through each stream's
// lock-free queue. A stream whose end has been heard is reported to `onEnd`
// on the output thread with the lock held; the handler only queues work for
// another thread. The finished mix goes through the equaliser (borrowed, may
// be null) after the lock is released.
class Mixer {
public:
    using EndHandler = std::function<void(Stream*)>;
    Mixer(OutputClock& clock, EndHandler onEnd, Equalizer* equalizer = nullptr);

    std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }

    // With the lock held.
    void Add(Stream* stream, const std::unique_lock<std::mutex>& held);
    void Remove(Stream* stream, const std::unique_lock<std::mutex>& held);
    // The stream frame being heard now.
    uint64_t HeardFrame(const Stream& stream, const std::unique_lock<std::mutex>& held) const;
    // Moves the stream to `frame` of a new generation (a seek or a stop).
    void Reposition(Stream& stream, uint64_t frame, const std::unique_lock<std::mutex>& held);
    // Both ramp linearly to the new value over kRampFrames output frames.
    void SetVolume(Stream& stream, float volume, const std::unique_lock<std::mutex>& held);
    void SetMasterVolume(float volume, const std::unique_lock<std::mutex>& held);
    // For an output that applies the change to what it still holds: the new volume
    // takes effect at once, without the ramp, and the factor by which the gain of the
    // frames mixed so far changes is returned; none (a negative value, and the usual
    // ramp) from a gain of 0.
    float SetVolumeAtOnce(Stream& stream, float volume, const std::unique_lock<std::mutex>& held);
    float SetMasterVolumeAtOnce(float volume, const std::unique_lock<std::mutex>& held);
    // The stream's own gain, multiplied with its volume; ramped like the volume once the
    // stream has played, applied at once before.
    void SetOwnGain(Stream& stream, float gain, const std::unique_lock<std::mutex>& held);
    float MasterVolume(const std::unique_lock<std::mutex>&) const { return master_; }
    // True when every playing stream can fill `frames` output frames now.
    bool Ready(uint32_t frames, const std::unique_lock<std::mutex>& held);

    // Output thread: mixes `frames` frames into `out` (interleaved stereo)
    // and advances the clock. An output that knows how many frames the device
    // will hold once this block is written passes `heldAfter`; the clock then
    // reads the heard frame from it.
    void Render(float* out, uint32_t frames, std::optional<uint32_t> heldAfter = std::nullopt);
    // Output thread, between mixes (an output that mixes large blocks): reports the ends
    // heard by now and gives the output frames until the next pending end is heard.
    std::optional<uint64_t> CheckEnds();

private:
    void MixStream(Stream& s, float* out, uint32_t frames, uint64_t firstOutput);
    void AddMark(MixState& m, uint64_t output);
    void RampGain(MixState& m, const std::unique_lock<std::mutex>& held);
    void ApplyMaster(float* out, uint32_t frames);
    std::optional<uint64_t> PostHeardEnds();
    void DropStaleChunks(Stream& s);

    OutputClock& clock_;
    EndHandler onEnd_;
    Equalizer* equalizer_;
    std::mutex mutex_;
    std::vector<Stream*> streams_;
    uint64_t mixed_ = 0;
    float master_ = 1.0f;
    float masterGain_ = 1.0f;
    float masterStep_ = 0.0f;
    uint32_t masterRampLeft_ = 0;
};

// Frames over which a volume change is ramped (10 ms at the output rate).
inline constexpr uint32_t kRampFrames = kOutputRate / 100;

} // namespace quibaudio
