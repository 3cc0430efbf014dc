/*
 * Decodes FLAC through libFLAC's callback interface and hands out 16-bit interleaved blocks. Open
 * calls Start, which reads the stream information and decides whether this source can take the
 * file. Next then drives the decoder until WriteCallback, through Keep, has filled pending_, the
 * single block waiting for delivery. Seek can fill pending_ as well, so the following Next may
 * return a block without decoding. The input callbacks share position_, the byte offset of the
 * next read.
 */
#include "platform/audio/FlacSource.h"

#include <algorithm>
#include <cstring>

namespace quibaudio {

namespace {

// Calls in a row that decode no frame before the stream is taken as ended
// (metadata blocks, garbage skipped looking for a frame).
constexpr int kMaxIdleSteps = 4096;

} // namespace

void FlacSource::DecoderDeleter::operator()(FLAC__StreamDecoder* decoder) const {
    FLAC__stream_decoder_delete(decoder);
}

// On failure the input is moved back into the caller's pointer, so the caller still owns it and
// can try another decoder. On success the source keeps it and input is left null.
std::unique_ptr<FlacSource> FlacSource::Open(std::unique_ptr<ByteInput>& input,
                                             const MediaHead& head, MediaFacts& facts) {
    std::unique_ptr<FlacSource> source(new FlacSource(std::move(input)));
    if (!source->Start()) {
        input = std::move(source->input_);
        return nullptr;
    }
    const StreamInfo& s = source->info_;
    facts = MediaFacts{};
    facts.sampleRate = s.sampleRate;
    facts.channels = s.channels;
    facts.lengthFrames = s.totalFrames;
    facts.fileBytes = head.size;
    facts.codecName = "FLAC";
    QuibChannelInfo& info = facts.info;
    info.freq = uint32_t(s.sampleRate);
    info.chans = uint32_t(s.channels);
    info.ctype = QUIB_CTYPE_FLAC;
    info.origres = uint32_t(s.bitsPerSample);
    // Start has refused a zero totalFrames, so the division is defined. For example, 30,000,000
    // bytes holding 10,584,000 frames at 44,100 Hz last 240 seconds, which gives 1,000,000 bits
    // per second. A rate too large for the range is reported as 0.
    const double bitrate = double(head.size) * 8.0 * s.sampleRate / double(s.totalFrames);
    info.bitrate = bitrate < INT32_MAX ? uint32_t(bitrate) : 0;
    return source;
}

FlacSource::FlacSource(std::unique_ptr<ByteInput> input)
    : input_(std::move(input)) {}

FlacSource::~FlacSource() = default;

bool FlacSource::Start() {
    // libFLAC seeks only in a stream of known length.
    if (input_->Size() < 0)
        return false;
    decoder_.reset(FLAC__stream_decoder_new());
    FLAC__StreamDecoder* d = decoder_.get();
    // Only the stream information is kept: a picture or comment block of any
    // size is skipped unread.
    if (!d || !FLAC__stream_decoder_set_metadata_ignore_all(d) ||
        !FLAC__stream_decoder_set_metadata_respond(d, FLAC__METADATA_TYPE_STREAMINFO) ||
        FLAC__stream_decoder_init_stream(d, &ReadCallback, &SeekCallback, &TellCallback,
                                         &LengthCallback, &EofCallback, &WriteCallback,
                                         &MetadataCallback, &ErrorCallback,
                                         this) != FLAC__STREAM_DECODER_INIT_STATUS_OK ||
        !FLAC__stream_decoder_process_until_end_of_metadata(d))
        return false;
    // The metadata pass above has filled info_ through MetadataCallback, which stores the values
    // unchecked; the limits are applied here, before Keep relies on them.
    const StreamInfo& s = info_;
    // A stream without a length is left to FFmpeg, which estimates one.
    return s.channels >= 1 && s.channels <= kMaxChannels && s.sampleRate >= kMinSampleRate &&
           s.sampleRate <= kMaxSampleRate && s.bitsPerSample >= 4 && s.bitsPerSample <= 32 &&
           s.totalFrames > 0;
}

// One step may consume a metadata block or a rejected frame and leave nothing pending, hence the
// loop. Once ended_ is set, no more decoding happens until a Seek clears it, but a block that is
// already pending is still delivered.
bool FlacSource::Next(DecodedBlock& out) {
    for (int idle = 0; !hasPending_ && !ended_; ++idle) {
        const FLAC__StreamDecoderState state = FLAC__stream_decoder_get_state(decoder_.get());
        if (aborted_ || readFailed_ || idle > kMaxIdleSteps ||
            state == FLAC__STREAM_DECODER_END_OF_STREAM || state == FLAC__STREAM_DECODER_ABORTED ||
            !FLAC__stream_decoder_process_single(decoder_.get()))
            ended_ = true;
    }
    if (!hasPending_)
        return false;
    // Swapping hands the caller's old block back to pending_, where Keep can reuse its sample
    // storage.
    std::swap(out, pending_);
    hasPending_ = false;
    return true;
}

// The pending block belongs to the old position and is dropped first. A target at or past the last
// frame is not an error: it leaves the stream ended, and Next returns false.
void FlacSource::Seek(uint64_t frame) {
    hasPending_ = false;
    ended_ = frame >= info_.totalFrames;
    if (ended_)
        return;
    // The seek decodes the frame holding the target, handing on from it.
    if (!FLAC__stream_decoder_seek_absolute(decoder_.get(), frame)) {
        // WriteCallback may have stored a block before the seek failed, and that block must not be
        // delivered.
        hasPending_ = false;
        ended_ = true; // the file is too damaged there to find the frame
    }
}

// Runs inside a libFLAC call, and buffer belongs to the decoder, so the samples are copied out
// here. They arrive as one array per channel and leave interleaved.
void FlacSource::Keep(const FLAC__Frame& frame, const FLAC__int32* const buffer[]) {
    const FLAC__FrameHeader& h = frame.header;
    if (int(h.channels) != info_.channels || int(h.bits_per_sample) != info_.bitsPerSample ||
        h.blocksize == 0 || h.number_type != FLAC__FRAME_NUMBER_TYPE_SAMPLE_NUMBER)
        return; // a damaged frame of another format
    const size_t frames = h.blocksize;
    const size_t channels = size_t(info_.channels);
    const int bits = info_.bitsPerSample;
    // After a seek libFLAC moves the header's start and size to the target: for frame 10,000 in a
    // block covering 8,192 to 12,287, this is 10,000 with 2,288 frames left.
    pending_.start = h.number.sample_number;
    pending_.samples.resize(frames * channels);
    int16_t* out = pending_.samples.data();
    for (size_t c = 0; c < channels; ++c) {
        const FLAC__int32* in = buffer[c];
        // Samples are scaled to the full 16-bit range without dither. At 24 bits, 8,388,607 >> 8
        // gives 32,767; at 8 bits, -128 * 256 gives -32,768.
        if (bits >= 16) {
            for (size_t i = 0; i < frames; ++i)
                out[i * channels + c] = int16_t(in[i] >> (bits - 16));
        } else {
            for (size_t i = 0; i < frames; ++i)
                out[i * channels + c] = int16_t(in[i] * (1 << (16 - bits)));
        }
    }
    hasPending_ = true;
}

FLAC__StreamDecoderReadStatus FlacSource::ReadCallback(const FLAC__StreamDecoder*, FLAC__byte* into,
                                                       size_t* size, void* opaque) {
    auto* self = static_cast<FlacSource*>(opaque);
    if (self->aborted_ || *size == 0) {
        *size = 0;
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    }
    const int64_t got = self->input_->ReadAt(self->position_, into, *size);
    if (got < 0) {
        // Recorded so that Next ends the stream instead of asking the decoder again.
        self->readFailed_ = true;
        *size = 0;
        return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    }
    *size = size_t(got);
    // A short read is normal: the position advances by what arrived, and libFLAC asks again for
    // the rest. Only a read of 0 bytes counts as the end.
    self->position_ += uint64_t(got);
    return got == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                    : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderSeekStatus FlacSource::SeekCallback(const FLAC__StreamDecoder*, FLAC__uint64 to,
                                                       void* opaque) {
    // Nothing is read here; the new offset takes effect at the next ReadCallback.
    static_cast<FlacSource*>(opaque)->position_ = to;
    return FLAC__STREAM_DECODER_SEEK_STATUS_OK;
}

FLAC__StreamDecoderTellStatus FlacSource::TellCallback(const FLAC__StreamDecoder*, FLAC__uint64* at,
                                                       void* opaque) {
    *at = static_cast<FlacSource*>(opaque)->position_;
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderLengthStatus FlacSource::LengthCallback(const FLAC__StreamDecoder*,
                                                           FLAC__uint64* length, void* opaque) {
    const int64_t size = static_cast<FlacSource*>(opaque)->input_->Size();
    if (size < 0)
        return FLAC__STREAM_DECODER_LENGTH_STATUS_UNSUPPORTED;
    *length = FLAC__uint64(size);
    return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
}

FLAC__bool FlacSource::EofCallback(const FLAC__StreamDecoder*, void* opaque) {
    auto* self = static_cast<FlacSource*>(opaque);
    const int64_t size = self->input_->Size();
    // An unknown size is reported as not at the end, leaving ReadCallback to find it.
    return size >= 0 && self->position_ >= uint64_t(size);
}

FLAC__StreamDecoderWriteStatus FlacSource::WriteCallback(const FLAC__StreamDecoder*,
                                                         const FLAC__Frame* frame,
                                                         const FLAC__int32* const buffer[],
                                                         void* opaque) {
    auto* self = static_cast<FlacSource*>(opaque);
    // A frame that Keep rejects still lets decoding continue, so it is dropped without ending the
    // stream.
    self->Keep(*frame, buffer);
    return self->aborted_ ? FLAC__STREAM_DECODER_WRITE_STATUS_ABORT
                          : FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void FlacSource::MetadataCallback(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata,
                                  void* opaque) {
    if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO)
        return;
    const FLAC__StreamMetadata_StreamInfo& s = metadata->data.stream_info;
    StreamInfo& info = static_cast<FlacSource*>(opaque)->info_;
    info.sampleRate = int(s.sample_rate);
    info.channels = int(s.channels);
    info.bitsPerSample = int(s.bits_per_sample);
    // FLAC stores 0 here when the length is unknown, which Start turns away.
    info.totalFrames = s.total_samples;
}

// Lost sync, a bad header or a checksum that does not match: libFLAC skips
// to the next frame by itself, which is the outcome wanted.
void FlacSource::ErrorCallback(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

} // namespace quibaudio
