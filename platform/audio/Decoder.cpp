#include "platform/audio/Decoder.h"

extern "C" {
#include <libavutil/intreadwrite.h>
}

#include <algorithm>
#include <chrono>

namespace quibaudio {

namespace {

constexpr std::chrono::milliseconds kReadDeadline{5000};
// A stream with this many undecodable packets in a row is treated as ended.
constexpr int kMaxBadPackets = 200;
// Packets decoded before the seek target so that the decoder's state
// (overlap, bit reservoir) is the same as in a straight decode. An MP3 frame's
// data may start 255 bytes back in MPEG-2 (511 in MPEG-1): at 8 kbit/s and
// 22 kHz that is 10 frames of 26 bytes, and one more for the overlap.
constexpr size_t kPrerollPackets = 16;
constexpr int kMaxSeekAttempts = 3;
constexpr int64_t kUnknown = INT64_MIN;

} // namespace

Decoder::Decoder(std::unique_ptr<MediaFile> file)
    : file_(std::move(file))
    , format_(file_->Format())
    , codec_(file_->Codec())
    , stream_(file_->Stream())
    , channels_(file_->Facts().channels)
    , rate_(file_->Facts().sampleRate)
    , packet_(av_packet_alloc())
    , frame_(av_frame_alloc()) {
    if (file_->Facts().lengthExact)
        endLimit_ = file_->Facts().lengthFrames;
}

Decoder::~Decoder() = default;

bool Decoder::Next(DecodedBlock& out) {
    while (!ended_) {
        const int rc = avcodec_receive_frame(codec_, frame_.get());
        if (rc == 0) {
            const bool got = ProcessFrame(out);
            av_frame_unref(frame_.get());
            if (got)
                return true;
            continue;
        }
        if (rc == AVERROR_EOF || draining_) {
            ended_ = true;
            break;
        }
        if (rc != AVERROR(EAGAIN) && ++badPackets_ > kMaxBadPackets) {
            ended_ = true;
            break;
        }
        if (!ReadPacket()) {
            draining_ = true;
            avcodec_send_packet(codec_, nullptr);
        }
    }
    return false;
}

bool Decoder::ReadPacket() {
    for (;;) {
        file_->ArmDeadline(kReadDeadline);
        if (av_read_frame(format_, packet_.get()) < 0)
            return false; // the end, or data too damaged to go on
        if (packet_->stream_index != file_->StreamIndex()) {
            av_packet_unref(packet_.get());
            continue;
        }
        if (file_->Facts().timeline == Timeline::PacketIndex && !StampPacket()) {
            av_packet_unref(packet_.get());
            continue;
        }
        const int rc = avcodec_send_packet(codec_, packet_.get());
        av_packet_unref(packet_.get());
        if (rc >= 0 || rc == AVERROR(EAGAIN))
            return true;
        if (++badPackets_ > kMaxBadPackets)
            return false;
    }
}

int64_t Decoder::PacketKey() const {
    return file_->Facts().byteSeek ? packet_->pos : packet_->dts;
}

// Gives the packet a timestamp of exact frames from the packet index,
// extending the index while reading the file in order.
bool Decoder::StampPacket() {
    const int64_t key = PacketKey();
    if (verifyNext_) {
        verifyNext_ = false;
        auto it = std::lower_bound(index_.begin(), index_.end(), key,
                                   [](const IndexEntry& e, int64_t k) { return e.key < k; });
        if (it == index_.end() || it->key != key) {
            // The demuxer came back somewhere the index does not know: start
            // over from the first packet and count from there.
            Restart();
            return false;
        }
    }
    int64_t sample = nextPacketSample_;
    if (key != AV_NOPTS_VALUE && key >= 0) {
        if (nextPacket_ < index_.size() && index_[nextPacket_].key == key) {
            sample = index_[nextPacket_].sample;
            ++nextPacket_;
        } else if (index_.empty() || key > index_.back().key) {
            if (nextPacket_ == index_.size()) {
                index_.push_back({key, sample});
                nextPacket_ = index_.size();
            }
        } else {
            auto it = std::lower_bound(index_.begin(), index_.end(), key,
                                       [](const IndexEntry& e, int64_t k) { return e.key < k; });
            if (it != index_.end() && it->key == key) {
                sample = it->sample;
                nextPacket_ = size_t(it - index_.begin()) + 1;
            }
        }
    }
    int64_t duration = packet_->duration > 0
                           ? av_rescale_q(packet_->duration, stream_->time_base, {1, rate_})
                           : stream_->codecpar->frame_size;
    nextPacketSample_ = sample + std::max<int64_t>(duration, 0);
    // In frames, not the container's time base: in milliseconds (Matroska, FLV) a frame number
    // would not come back exactly, and the first frame after a seek would be placed a few
    // frames off. The decoder passes the stamp on to its frame untouched (trims are manual).
    packet_->pts = packet_->dts = sample;
    return true;
}

int64_t Decoder::FrameStart(const AVFrame& frame) const {
    if (file_->Facts().timeline == Timeline::PacketIndex)
        return frame.pts == AV_NOPTS_VALUE ? kUnknown : frame.pts;
    if (frame.best_effort_timestamp == AV_NOPTS_VALUE)
        return kUnknown;
    return av_rescale_q(frame.best_effort_timestamp, stream_->time_base, {1, rate_});
}

bool Decoder::ProcessFrame(DecodedBlock& out) {
    const AVFrame& f = *frame_;
    if (f.ch_layout.nb_channels != channels_ || f.sample_rate != rate_ || f.nb_samples <= 0) {
        ++badPackets_;
        return false; // a damaged frame that changes the format mid-stream
    }
    const int64_t untrimmed = FrameStart(f);
    int64_t raw = untrimmed;
    int first = 0;
    int count = f.nb_samples;
    if (file_->Facts().leadingTrim == 0) {
        EncoderTrim(f, first, count);
        if (raw != kUnknown)
            raw += first;
    }
    if (file_->Facts().timeline == Timeline::PacketIndex && untrimmed != kUnknown)
        nextPacketSample_ = untrimmed + f.nb_samples; // decoders here give one frame a packet
    if (!firstRaw_ && untrimmed != kUnknown)
        firstRaw_ = untrimmed;
    if (count <= 0)
        return false;
    if (!origin_) {
        const uint32_t trim = file_->Facts().leadingTrim;
        origin_ = trim > 0 ? int64_t(trim) : (raw != kUnknown ? raw : 0);
    }
    int64_t pos = (locate_ && raw != kUnknown) ? raw - *origin_ : int64_t(next_);
    if (locate_ && pos > int64_t(seekTarget_) && seekAttempts_ > 0 &&
        seekAttempts_ < kMaxSeekAttempts) {
        // The demuxer landed after the target: go further back.
        SeekWithTimestamps(seekTarget_, int64_t(rate_) << seekAttempts_);
        return false;
    }
    locate_ = false;
    next_ = pos + count;
    int64_t from = std::max<int64_t>(pos, int64_t(skipUntil_));
    int64_t to = pos + count;
    if (endLimit_) {
        to = std::min<int64_t>(to, int64_t(*endLimit_));
        if (next_ >= int64_t(*endLimit_))
            ended_ = true;
    }
    if (from >= to)
        return false;
    skipUntil_ = 0;
    if (!ConvertToS16(f, first + int(from - pos), int(to - from), out.samples))
        return false;
    out.start = uint64_t(from);
    badPackets_ = 0;
    return true;
}

// The samples the encoder marked at the start and end of this frame are left out. FFmpeg
// marks the whole leading skip on the first frame, however many frames it spans (MP3 at 22 kHz
// in MP4 or Matroska: 1105 of 576 a frame); what this frame cannot hold is left out of the next.
void Decoder::EncoderTrim(const AVFrame& f, int& first, int& count) {
    const AVFrameSideData* sd = av_frame_get_side_data(&f, AV_FRAME_DATA_SKIP_SAMPLES);
    const bool marked = sd && sd->size >= 8;
    const int64_t wanted = std::max<int64_t>(marked ? int64_t(AV_RL32(sd->data)) : 0, skipPending_);
    const int64_t skipStart = std::min<int64_t>(wanted, count);
    skipPending_ = wanted - skipStart;
    const int64_t skipEnd =
        marked ? std::min<int64_t>(AV_RL32(sd->data + 4), count - skipStart) : 0;
    first = int(skipStart);
    count -= int(skipStart + skipEnd);
}

bool Decoder::ConvertToS16(const AVFrame& f, int first, int count, std::vector<int16_t>& out) {
    out.resize(size_t(count) * channels_);
    if (f.format == AV_SAMPLE_FMT_S16) {
        const auto* src = reinterpret_cast<const int16_t*>(f.data[0]) + size_t(first) * channels_;
        std::copy(src, src + out.size(), out.begin());
        return true;
    }
    if (!toS16_ || swrFormat_ != f.format) {
        AVChannelLayout layout{};
        if (f.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&layout, channels_);
        else
            av_channel_layout_copy(&layout, &f.ch_layout);
        SwrContext* swr = nullptr;
        const int rc = swr_alloc_set_opts2(&swr, &layout, AV_SAMPLE_FMT_S16, rate_, &layout,
                                           AVSampleFormat(f.format), rate_, 0, nullptr);
        av_channel_layout_uninit(&layout);
        toS16_.reset(swr);
        if (rc < 0 || swr_init(swr) < 0) {
            toS16_.reset();
            return false;
        }
        swrFormat_ = f.format;
    }
    // The whole frame goes through the converter (format only, no state),
    // then the wanted range is kept.
    const bool whole = first == 0 && count == f.nb_samples;
    if (!whole)
        converted_.resize(size_t(f.nb_samples) * channels_);
    uint8_t* dst = reinterpret_cast<uint8_t*>(whole ? out.data() : converted_.data());
    const int got = swr_convert(toS16_.get(), &dst, f.nb_samples,
                                const_cast<const uint8_t**>(f.extended_data), f.nb_samples);
    if (got < first + count)
        return false;
    if (!whole)
        std::copy(converted_.begin() + size_t(first) * channels_,
                  converted_.begin() + size_t(first + count) * channels_, out.begin());
    return true;
}

void Decoder::FlushDecoder() {
    avcodec_flush_buffers(codec_);
    skipPending_ = 0;
    draining_ = false;
    ended_ = false;
}

void Decoder::Seek(uint64_t frame) {
    if (!origin_) {
        DecodedBlock first; // the first frame fixes where frame 0 is
        Next(first);
    }
    if (!origin_)
        origin_ = int64_t(file_->Facts().leadingTrim);
    seekTarget_ = frame;
    skipUntil_ = frame;
    seekAttempts_ = 0;
    badPackets_ = 0;
    if (file_->Facts().timeline == Timeline::PacketIndex && !index_.empty())
        SeekWithIndex(frame);
    else
        SeekWithTimestamps(
            frame,
            std::max<int64_t>({4096, rate_ / 10, int64_t(kPrerollPackets) * codec_->frame_size}));
}

void Decoder::PositionAt(size_t entry) {
    const IndexEntry& e = index_[entry];
    const int rc = file_->Facts().byteSeek
                       ? av_seek_frame(format_, -1, e.key, AVSEEK_FLAG_BYTE)
                       : av_seek_frame(format_, file_->StreamIndex(), e.key, AVSEEK_FLAG_BACKWARD);
    nextPacket_ = entry;
    nextPacketSample_ = e.sample;
    verifyNext_ = true;
    if (rc < 0)
        Restart();
}

void Decoder::Restart() {
    const int64_t start = stream_->start_time != AV_NOPTS_VALUE ? stream_->start_time : 0;
    if (av_seek_frame(format_, file_->StreamIndex(), start, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BYTE);
    nextPacket_ = 0;
    nextPacketSample_ = 0;
    verifyNext_ = false;
    packet_->pts = packet_->dts = AV_NOPTS_VALUE;
}

void Decoder::ExtendIndexTo(int64_t rawSample) {
    // Only raw streams have packet durations to trust without decoding;
    // other containers are indexed as they are decoded.
    if (!file_->Facts().byteSeek || indexComplete_ || index_.empty() ||
        nextPacketSample_ > rawSample)
        return;
    PositionAt(index_.size() - 1);
    while (nextPacket_ < index_.size() || index_.back().sample <= rawSample) {
        file_->ArmDeadline(kReadDeadline);
        if (av_read_frame(format_, packet_.get()) < 0) {
            indexComplete_ = true;
            break;
        }
        const bool known = packet_->stream_index != file_->StreamIndex() || StampPacket();
        av_packet_unref(packet_.get());
        if (!known)
            break;
    }
}

void Decoder::SeekWithIndex(uint64_t frame) {
    const int64_t raw = int64_t(frame) + *origin_;
    ExtendIndexTo(raw);
    auto it = std::upper_bound(index_.begin(), index_.end(), raw,
                               [](int64_t s, const IndexEntry& e) { return s < e.sample; });
    size_t entry = it == index_.begin() ? 0 : size_t(it - index_.begin()) - 1;
    entry = entry > kPrerollPackets ? entry - kPrerollPackets : 0;
    FlushDecoder();
    PositionAt(entry);
    locate_ = true;
}

void Decoder::SeekWithTimestamps(uint64_t frame, int64_t preroll) {
    ++seekAttempts_;
    // An edit list may put the first packets before 0 (the trimmed ones): the preroll reaches
    // back to them as a straight decode starts there.
    const int64_t start = std::min<int64_t>(firstRaw_.value_or(0), 0);
    const int64_t raw = std::max<int64_t>(int64_t(frame) + *origin_ - preroll, start);
    const int64_t startTs =
        std::min<int64_t>(stream_->start_time != AV_NOPTS_VALUE ? stream_->start_time : 0,
                          av_rescale_q(start, {1, rate_}, stream_->time_base));
    const int64_t ts = seekAttempts_ >= kMaxSeekAttempts
                           ? startTs
                           : av_rescale_q(raw, {1, rate_}, stream_->time_base);
    FlushDecoder();
    if (av_seek_frame(format_, file_->StreamIndex(), ts, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BYTE);
    locate_ = true;
}

} // namespace quibaudio
