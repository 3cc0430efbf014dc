#pragma once

#include "platform/audio/ByteInput.h"
#include "platform/audio/FrameSource.h"
#include "platform/audio/MediaFacts.h"
#include "platform/audio/MediaHead.h"

#include <FLAC/stream_decoder.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace quibaudio {

// Native FLAC files decoded by libFLAC: 16-bit values as FFmpeg's decode gives
// them (deeper samples cut to their high 16 bits), sample-exact seeks.
// Damaged frames are skipped; a frame of another format is dropped.
// Thread: one thread at a time (the opener, then the stream's decoder
// thread); Abort from any.
class FlacSource final : public FrameSource {
public:
    // Takes `input` when libFLAC reads the stream `head` starts.
    static std::unique_ptr<FlacSource> Open(std::unique_ptr<ByteInput>& input,
                                            const MediaHead& head, MediaFacts& facts);
    ~FlacSource() override;
    FlacSource(const FlacSource&) = delete;
    FlacSource& operator=(const FlacSource&) = delete;

    bool Next(DecodedBlock& out) override;
    void Seek(uint64_t frame) override;
    void Abort() override { aborted_ = true; }

private:
    struct DecoderDeleter {
        void operator()(FLAC__StreamDecoder* decoder) const;
    };
    struct StreamInfo {
        int sampleRate = 0;
        int channels = 0;
        int bitsPerSample = 0;
        uint64_t totalFrames = 0;
    };

    explicit FlacSource(std::unique_ptr<ByteInput> input);
    bool Start();
    void Keep(const FLAC__Frame& frame, const FLAC__int32* const buffer[]);

    static FLAC__StreamDecoderReadStatus ReadCallback(const FLAC__StreamDecoder*, FLAC__byte* into,
                                                      size_t* size, void* self);
    static FLAC__StreamDecoderSeekStatus SeekCallback(const FLAC__StreamDecoder*, FLAC__uint64 to,
                                                      void* self);
    static FLAC__StreamDecoderTellStatus TellCallback(const FLAC__StreamDecoder*, FLAC__uint64* at,
                                                      void* self);
    static FLAC__StreamDecoderLengthStatus LengthCallback(const FLAC__StreamDecoder*,
                                                          FLAC__uint64* length, void* self);
    static FLAC__bool EofCallback(const FLAC__StreamDecoder*, void* self);
    static FLAC__StreamDecoderWriteStatus WriteCallback(const FLAC__StreamDecoder*,
                                                        const FLAC__Frame* frame,
                                                        const FLAC__int32* const buffer[],
                                                        void* self);
    static void MetadataCallback(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata,
                                 void* self);
    static void ErrorCallback(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus,
                              void* self);

    std::unique_ptr<ByteInput> input_;
    std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter> decoder_;
    StreamInfo info_;
    uint64_t position_ = 0; // of the reader in the input, in bytes
    bool readFailed_ = false;
    DecodedBlock pending_; // a frame the decoder wrote, not yet handed out
    bool hasPending_ = false;
    bool ended_ = false;
    std::atomic<bool> aborted_{false};
};

} // namespace quibaudio
