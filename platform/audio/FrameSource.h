#pragma once

#include <cstdint>
#include <vector>

namespace quibaudio {

// A run of decoded frames: 16-bit interleaved samples at the source's own rate
// and channel count, starting at frame `start` of the stream.
struct DecodedBlock {
    uint64_t start = 0;
    std::vector<int16_t> samples;
};

// What a stream's decoder thread pulls frames from: a media file, a network
// stream or an audio CD track. Used by that one thread, except Abort.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // The next block (at least one frame); false at the end of the stream.
    virtual bool Next(DecodedBlock& out) = 0;
    // The next block starts at `frame`.
    virtual void Seek(uint64_t frame) = 0;
    // Any thread: makes every blocking call return at once, now and later.
    virtual void Abort() = 0;
};

} // namespace quibaudio
