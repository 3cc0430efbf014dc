#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quibaudio {

// Decoded audio for the mixer, with the stream frames it came from: converted
// to the output format (44 100 Hz stereo floats), or, for a stream already at
// the output rate, its own 16-bit mono or stereo frames, which the mixer scales
// as it mixes (half the bytes or less to pass from the decoder's core to the
// mixer's, and no pass of their own).
struct Chunk {
    uint64_t epoch = 0;       // the seek generation that produced it
    uint64_t nativeStart = 0; // first stream frame
    uint32_t nativeFrames = 0;
    uint32_t outFrames = 0;
    bool last = false;          // the stream ends after this chunk
    std::vector<float> samples; // interleaved stereo floats, in a queue of floats
    std::vector<int16_t> pcm;   // interleaved 16-bit frames, in a queue of 16-bit frames
};

// A fixed ring of chunks from one producer (the stream's decoder thread) to
// one consumer (the mixer). Lock-free: neither side ever waits for the other.
// The sample buffers are allocated by the producer before its first write, so
// a stream that is opened only to be measured never pays for them.
class ChunkQueue {
public:
    // `pcmChannels` 0: chunks of output floats; 1 or 2: chunks of 16-bit frames with that
    // many channels.
    ChunkQueue(size_t slots, size_t frameCapacity, int pcmChannels)
        : slots_(slots)
        , frameCapacity_(frameCapacity)
        , pcmChannels_(pcmChannels) {}
    size_t FrameCapacity() const { return frameCapacity_; }

    // Producer, before its first BeginWrite: no chunk has been committed, so
    // the consumer touches no slot yet.
    void Allocate() {
        for (Chunk& c : slots_) {
            if (pcmChannels_ == 0)
                c.samples.resize(frameCapacity_ * 2);
            else
                c.pcm.resize(frameCapacity_ * size_t(pcmChannels_));
        }
    }
    int PcmChannels() const { return pcmChannels_; }

    // Producer: a free chunk to fill, or nullptr when the ring is full.
    Chunk* BeginWrite() {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == slots_.size())
            return nullptr;
        return &slots_[tail % slots_.size()];
    }
    void CommitWrite() { tail_.fetch_add(1, std::memory_order_release); }

    // Consumer: the i-th filled chunk from the oldest, or nullptr.
    Chunk* Peek(size_t i = 0) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (tail_.load(std::memory_order_acquire) - head <= i)
            return nullptr;
        return &slots_[(head + i) % slots_.size()];
    }
    void Pop() { head_.fetch_add(1, std::memory_order_release); }
    size_t Slots() const { return slots_.size(); }
    size_t Filled() const {
        return tail_.load(std::memory_order_acquire) - head_.load(std::memory_order_acquire);
    }
    bool Full() const {
        return tail_.load(std::memory_order_acquire) - head_.load(std::memory_order_acquire) ==
               slots_.size();
    }

private:
    std::vector<Chunk> slots_;
    const size_t frameCapacity_;
    const int pcmChannels_;
    std::atomic<size_t> head_{0};
    std::atomic<size_t> tail_{0};
};

} // namespace quibaudio
