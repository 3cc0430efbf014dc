#pragma once

#include "platform/audio/ByteInput.h"
#include "platform/audio/ChunkQueue.h"
#include "platform/audio/ChunkSignal.h"
#include "platform/audio/FrameSource.h"
#include "platform/audio/MediaFacts.h"
#include "platform/audio/Resampler.h"
#include "platform/audio/SampleHistory.h"
#include "platform/audio/SourceState.h"
#include "platform/audio/quibaudio.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quibaudio {

// Where the output was when a stream frame was mixed: output frame
// `output` carried stream frame `frame`.
struct PositionMark {
    uint64_t output = 0;
    uint64_t frame = 0;
};

// The mixer's view of a stream. Guarded by the mixer's lock: the output
// thread reads and advances it while mixing, API calls change it.
struct MixState {
    bool playing = false;
    bool ended = false;      // the mixer has taken the last frame
    bool endPending = false; // ... and the listener has not heard it yet
    uint64_t endOutputFrame = 0;
    uint64_t epoch = 0; // chunks of older generations are dropped
    uint64_t frame = 0; // the next stream frame to mix
    uint32_t chunkOffset = 0;
    bool lengthKnown = false;
    uint64_t exactLength = 0;
    float volume = 1.0f;  // the attribute
    float ownGain = 1.0f; // QUIB_ATTRIB_GAIN: the stream's own level, under the volume
    float gain = 1.0f;    // what is applied now, ramping towards volume x ownGain
    float gainStep = 0.0f;
    uint32_t rampLeft = 0;
    std::array<PositionMark, 32> marks{};
    size_t markCount = 0; // marks[0 .. markCount) in output order

    // Playing, or stopped at its end while the device still holds frames the listener has
    // not heard: either way the stream counts as active.
    bool Active() const { return playing || endPending; }
};

struct SyncEntry {
    QuibSyncHandle handle;
    QuibSyncProc* proc;
    void* user;
};

// One open stream: its decoder thread keeps `queue` (for the mixer) and
// `history` (for API queries) filled a few hundred milliseconds ahead.
//
// Threads: created and destroyed by API calls; the decoder thread uses the
// source and the resampler; RequestSeek and Shutdown hand it work through
// `control_`. The mixer consumes `queue` and `mix` (under the mixer lock).
class Stream {
public:
    static std::unique_ptr<Stream> Open(const std::string& path, OpenerKind kind,
                                        std::string& error);
    // The same over bytes from `input`, consumed either way.
    static std::unique_ptr<Stream> Open(std::unique_ptr<ByteInput> input, OpenerKind kind,
                                        std::string& error);
    // A stream of another source, described by `facts` (rate, channels,
    // length); nullptr with `error` set when its frames cannot be converted
    // to the output's format.
    static std::unique_ptr<Stream>
    FromSource(const MediaFacts& facts, std::unique_ptr<FrameSource> source, std::string& error);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    const MediaFacts& Facts() const { return facts_; }
    uint32_t BytesPerFrame() const { return uint32_t(facts_.channels) * 2; }

    // API thread: the decoder starts producing frames from `frame` of
    // generation `epoch`; starts the decoder thread on first use.
    void RequestSeek(uint64_t epoch, uint64_t frame);
    // API thread: starts the decoder thread if it has not run yet.
    void EnsureDecoding();
    // API thread: stops and joins the decoder thread. The mixer must no
    // longer reference the stream.
    void Shutdown();

    // API thread, before the decoder starts: told of every chunk committed.
    void SetChunkSignal(std::shared_ptr<ChunkSignal> signal) { chunkSignal_ = std::move(signal); }

    ChunkQueue& Queue() { return queue_; }
    // Output thread, after taking chunks: wakes the decoder once the queue
    // has drained to half while it waits for room (no lock: a missed wake-up
    // costs one poll of kRoomPoll, with half the queue still to play).
    void ChunksTaken() {
        if (queue_.Filled() <= queue_.Slots() / 2 && wantsRoom_.exchange(false))
            wake_.notify_one();
    }
    SampleHistory& History() { return history_; }
    QuibHandle handle = 0;        // set once by the library before the stream is shared
    MixState mix;                 // guarded by the mixer's lock
    std::vector<SyncEntry> syncs; // guarded by the library's API lock
    // A network stream's reports; set once before the stream is shared.
    std::shared_ptr<const SourceState> netState;

private:
    Stream(const MediaFacts& facts, std::unique_ptr<FrameSource> source);
    void DecodeLoop();
    bool NeedsResampler() const;
    // Input frames that surely convert into `room` output frames.
    size_t InputThatFits(size_t room) const;
    // Appends `frames` frames to the chunk in the form the mixer takes; the output frames
    // written.
    int Convert(const int16_t* samples, size_t frames, Chunk& c, size_t room);
    // Converts a block into chunks, filling each before handing it over; false when a seek
    // or shutdown cut it short.
    bool EmitBlock(const DecodedBlock& block, uint64_t epoch);
    bool EmitEnd(uint64_t epoch, uint64_t endFrame);
    // The chunk being filled if `start` continues it, else a fresh one (waiting for room).
    Chunk* ChunkToFill(uint64_t epoch, uint64_t start);
    Chunk* WaitForChunk(uint64_t epoch);
    bool Interrupted(uint64_t epoch);
    void CommitFilling();

    MediaFacts facts_;
    std::unique_ptr<FrameSource> decoder_;
    ChunkQueue queue_;
    SampleHistory history_;
    std::unique_ptr<Resampler> toOutput_; // unset where the mixer takes the frames as they are
    Chunk* filling_ = nullptr;            // decoder thread: begun in the queue, not yet committed
    std::shared_ptr<ChunkSignal> chunkSignal_;

    std::atomic<bool> wantsRoom_{false}; // the decoder waits for the queue to drain
    std::mutex control_;
    std::condition_variable wake_;
    uint64_t requestEpoch_ = 0;
    uint64_t requestFrame_ = 0;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace quibaudio
