#pragma once

#include "platform/audio/ByteInput.h"
#include "platform/audio/FrameSource.h"
#include "platform/audio/MediaFacts.h"
#include "platform/audio/MediaHead.h"

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace quibaudio {

// Where a WAVE file's samples are and how they are stored.
struct WavLayout {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0; // of the container: 8, 16, 24, 32 or 64
    bool isFloat = false;
    uint64_t dataOffset = 0;
    uint64_t dataBytes = 0; // whole frames only
};

// Reads the RIFF/RF64 chunks of `head`: PCM of 8, 16, 24 or 32 bits, or
// floats of 32 or 64, plain or WAVE_FORMAT_EXTENSIBLE. Anything else, and
// damaged headers, give nothing (FFmpeg may still take the file).
std::optional<WavLayout> ReadWavLayout(const MediaHead& head, ByteInput& input);

// The samples of a WAVE file, read without FFmpeg: 16-bit values as FFmpeg's
// conversion gives them (integers cut to their high 16 bits, floats rounded).
// Thread: one thread at a time (the stream's decoder thread), Abort from any.
class WavSource final : public FrameSource {
public:
    // Takes `input` when it is a WAVE file this source reads.
    static std::unique_ptr<WavSource> Open(std::unique_ptr<ByteInput>& input, const MediaHead& head,
                                           MediaFacts& facts);

    bool Next(DecodedBlock& out) override;
    void Seek(uint64_t frame) override;
    void Abort() override { aborted_ = true; }

private:
    WavSource(std::unique_ptr<ByteInput> input, const WavLayout& layout);

    std::unique_ptr<ByteInput> input_;
    WavLayout layout_;
    size_t frameBytes_;
    uint64_t frames_;
    uint64_t next_ = 0;
    std::vector<uint8_t> raw_;
    std::atomic<bool> aborted_{false};
};

} // namespace quibaudio
