#pragma once

#include "platform/audio/ByteInput.h"
#include "platform/audio/FrameSource.h"
#include "platform/audio/MediaFacts.h"
#include "platform/audio/MediaHead.h"

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

struct mpg123_handle_struct;

namespace quibaudio {

// MPEG audio, layers I to III, decoded by libmpg123 with this library's rules:
// the trims and lengths of ReadMp3Facts (mpg123's own gapless handling is off,
// the source drops the leading frames and ends at an exact length itself),
// and a seek gives the samples a straight decode gives there (mpg123 seeks by
// its frame index and decodes kPrerollFrames before the target).
// Thread: one thread at a time (the opener, then the stream's decoder
// thread); Abort from any.
class Mpg123Source final : public FrameSource {
public:
    // Takes `input` when mpg123 decodes the stream `head` starts.
    static std::unique_ptr<Mpg123Source> Open(std::unique_ptr<ByteInput>& input,
                                              const MediaHead& head, MediaFacts& facts);
    ~Mpg123Source() override;
    Mpg123Source(const Mpg123Source&) = delete;
    Mpg123Source& operator=(const Mpg123Source&) = delete;

    bool Next(DecodedBlock& out) override;
    void Seek(uint64_t frame) override;
    void Abort() override { aborted_ = true; }

private:
    struct HandleDeleter {
        void operator()(mpg123_handle_struct* handle) const;
    };

    Mpg123Source(std::unique_ptr<ByteInput> input, const MediaFacts& facts,
                 uint32_t samplesPerFrame);
    bool Start();
    bool Reopen();
    bool SameFormat();
    static ssize_t ReadCallback(void* self, void* into, size_t size);
    static off_t SeekCallback(void* self, off_t offset, int whence);

    std::unique_ptr<ByteInput> input_;
    std::unique_ptr<mpg123_handle_struct, HandleDeleter> handle_;
    int channels_;
    int rate_;
    uint32_t leadingTrim_;
    uint32_t samplesPerFrame_;
    std::optional<uint64_t> endLimit_; // stream frames, when the length is exact
    uint64_t position_ = 0;            // of the reader in the input, in bytes
    uint64_t rawNext_ = 0;             // mpg123's sample offset of its next output frame
    uint64_t skipUntil_ = 0;           // raw frames before this are dropped
    int emptyReads_ = 0;
    bool ended_ = false;
    std::atomic<bool> aborted_{false};
};

} // namespace quibaudio
