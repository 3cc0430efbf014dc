#pragma once

#include "platform/audio/ByteInput.h"
#include "platform/audio/FfmpegTypes.h"
#include "platform/audio/MediaFacts.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace quibaudio {

// An opened medium: demuxer and decoder for its audio stream, reading its
// bytes only through a ByteInput (FFmpeg opens no file itself). Made on the
// calling thread by Open; afterwards used by one thread at a time (the
// stream's decoder thread), except RequestAbort, which any thread may call.
class MediaFile {
public:
    // nullptr with `error` set when the medium cannot be opened by this
    // opener; `input` is consumed either way.
    static std::unique_ptr<MediaFile> Open(std::unique_ptr<ByteInput> input, OpenerKind kind,
                                           std::string& error);
    ~MediaFile();
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    const MediaFacts& Facts() const { return facts_; }
    AVFormatContext* Format() { return format_.get(); }
    AVCodecContext* Codec() { return codec_.get(); }
    AVStream* Stream() { return format_->streams[streamIndex_]; }
    int StreamIndex() const { return streamIndex_; }

    // Bounds the next blocking demuxer call: it gives up after this long.
    void ArmDeadline(std::chrono::milliseconds limit);
    // Makes every blocking call return at once, now and later.
    void RequestAbort() { abort_ = true; }

private:
    explicit MediaFile(std::unique_ptr<ByteInput> input);
    static int InterruptCallback(void* self);
    static int ReadCallback(void* self, uint8_t* into, int size);
    static int64_t SeekCallback(void* self, int64_t offset, int whence);
    bool Interrupted() const;
    bool OpenContainer(std::string& error);
    bool OpenDecoder(OpenerKind kind, std::string& error);
    void ReadFacts();

    // Declared before what reads through it, so it goes last.
    std::unique_ptr<ByteInput> input_;
    uint64_t position_ = 0;
    AvioContextPtr io_;
    FormatContextPtr format_;
    CodecContextPtr codec_;
    int streamIndex_ = -1;
    MediaFacts facts_;
    std::atomic<bool> abort_{false};
    std::atomic<int64_t> deadlineNs_{0};
};

} // namespace quibaudio
