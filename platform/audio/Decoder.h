#pragma once

#include "platform/audio/FfmpegTypes.h"
#include "platform/audio/FrameSource.h"
#include "platform/audio/MediaFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quibaudio {

// Decodes one media file to 16-bit interleaved frames with exact frame
// numbers: frame 0 is the first frame after the encoder and decoder delay, a
// block after Seek(n) starts at n and holds the same samples as a straight
// decode from 0 would at n. Damaged packets are skipped.
// Thread: one thread at a time (the stream's decoder thread); no locks.
class Decoder final : public FrameSource {
public:
    explicit Decoder(std::unique_ptr<MediaFile> file);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // The next block (at least one frame); false at the end of the stream.
    bool Next(DecodedBlock& out) override;
    // The next block starts at `frame`.
    void Seek(uint64_t frame) override;
    void Abort() override { file_->RequestAbort(); }

    MediaFile& File() { return *file_; }

private:
    struct IndexEntry {
        int64_t key;    // byte position (raw streams) or demuxer timestamp of the packet
        int64_t sample; // its first frame, counted from the file's first packet
    };

    bool ReadPacket();
    bool StampPacket();
    bool ProcessFrame(DecodedBlock& out);
    void EncoderTrim(const AVFrame& frame, int& first, int& count);
    bool ConvertToS16(const AVFrame& frame, int first, int count, std::vector<int16_t>& out);
    int64_t FrameStart(const AVFrame& frame) const;
    void SeekWithIndex(uint64_t frame);
    void SeekWithTimestamps(uint64_t frame, int64_t preroll);
    void ExtendIndexTo(int64_t rawSample);
    void FlushDecoder();
    void PositionAt(size_t entry);
    void Restart();
    int64_t PacketKey() const;

    std::unique_ptr<MediaFile> file_;
    AVFormatContext* format_;
    AVCodecContext* codec_;
    AVStream* stream_;
    int channels_;
    int rate_;
    PacketPtr packet_;
    FramePtr frame_;
    SwrPtr toS16_;
    int swrFormat_ = -1;
    std::vector<int16_t> converted_;

    bool draining_ = false;
    bool ended_ = false;
    std::optional<int64_t> origin_;   // raw frame number of stream frame 0
    std::optional<int64_t> firstRaw_; // raw frame number of the first decoded frame
    // Stream frame of the next decoded frame: below 0 while the leading trim lasts, which may
    // span several frames (MPEG-2 layer III: 576 a frame, 1105 trimmed after a LAME header).
    int64_t next_ = 0;
    uint64_t skipUntil_ = 0;  // frames before this are dropped (after a seek)
    bool locate_ = true;      // the next frame's position comes from its timestamp
    int64_t skipPending_ = 0; // encoder-marked leading frames the last frame could not hold
    std::optional<uint64_t> endLimit_;
    uint64_t seekTarget_ = 0;
    int seekAttempts_ = 0;
    int badPackets_ = 0;

    std::vector<IndexEntry> index_;
    bool indexComplete_ = false;
    size_t nextPacket_ = 0;        // index entry the next packet read should be
    int64_t nextPacketSample_ = 0; // its raw first frame
    bool verifyNext_ = false;      // the next packet must be found in the index
};

} // namespace quibaudio
