/*
 * Finds the samples of a WAVE file by walking its chunks, then delivers them in blocks as 16-bit
 * values. Open has ReadWavLayout check the format and locate the data, fills in the stream's facts
 * from that and builds the source. Next then reads from the data offset plus the current frame,
 * which Seek moves, and converts by sample width. The checks made on the format chunk are what the
 * later frame arithmetic relies on.
 */
#include "platform/audio/WavSource.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace quibaudio {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The GUID of an extensible format after its first two bytes (the format tag).
constexpr uint8_t kExtensibleGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// An extensible format chunk: 24 bytes of fields, then the 16-byte GUID.
constexpr size_t kFmtBytes = 40;
constexpr size_t kDs64Bytes = 24;
// Chunks looked at before giving up on finding the data.
constexpr int kMaxChunks = 1024;
constexpr uint32_t kSizeUnknown = 0xFFFFFFFF;
constexpr size_t kBlockFrames = 4096;

uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t Le64(const uint8_t* p) {
    return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32;
}

// The format chunk's sample format, if it is one this source reads.
bool ReadFormat(const uint8_t* fmt, size_t size, WavLayout& layout) {
    if (size < 16)
        return false;
    uint16_t tag = Le16(fmt);
    layout.channels = Le16(fmt + 2);
    // Capped so that the cast cannot turn negative; a rate that large then fails the range check
    // below.
    layout.sampleRate = int(std::min<uint32_t>(Le32(fmt + 4), INT32_MAX));
    const uint16_t blockAlign = Le16(fmt + 12);
    layout.bitsPerSample = Le16(fmt + 14);
    if (tag == kFormatExtensible) {
        // The GUID starts at byte 24: two bytes of format tag, then the 14 compared here. The real
        // tag replaces the extensible one, so the check below treats both forms alike.
        if (size < kFmtBytes || Le16(fmt + 16) < 22 ||
            std::memcmp(fmt + 26, kExtensibleGuidTail, sizeof kExtensibleGuidTail) != 0)
            return false;
        tag = Le16(fmt + 24);
    }
    const int bits = layout.bitsPerSample;
    layout.isFloat = tag == kFormatFloat;
    const bool known =
        (tag == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
        (tag == kFormatFloat && (bits == 32 || bits == 64));
    // Frames must be tightly packed: 24-bit stereo needs a blockAlign of 2 * 24 / 8 = 6. With at
    // least one channel and 8 bits, the frame size that later code divides by is never 0.
    return known && layout.channels >= 1 && layout.channels <= kMaxChannels &&
           layout.sampleRate >= kMinSampleRate && layout.sampleRate <= kMaxSampleRate &&
           blockAlign == layout.channels * bits / 8;
}

int16_t FromFloat(double v) {
    if (!(v == v))
        return 0; // NaN
    // Clamped before the cast because 1.0 scales to 32768, one above the int16_t range, and
    // becomes 32767; -1.0 gives exactly -32768.
    return int16_t(std::clamp<double>(std::nearbyint(v * 32768.0), -32768.0, 32767.0));
}

// `samples` counts single values over all channels, not frames.
void Convert(const uint8_t* in, size_t samples, const WavLayout& l, int16_t* out) {
    switch (l.bitsPerSample) {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        for (size_t i = 0; i < samples; ++i)
            out[i] = int16_t((int(in[i]) - 128) * 256);
        break;
    case 16:
        for (size_t i = 0; i < samples; ++i)
            out[i] = int16_t(Le16(in + 2 * i));
        break;
    case 24:
        // Skips the low byte of each little-endian sample: 0x123456, stored as 56 34 12, gives
        // 0x1234.
        for (size_t i = 0; i < samples; ++i)
            out[i] = int16_t(Le16(in + 3 * i + 1));
        break;
    case 32:
        if (l.isFloat) {
            for (size_t i = 0; i < samples; ++i)
                out[i] = FromFloat(std::bit_cast<float>(Le32(in + 4 * i)));
        } else {
            for (size_t i = 0; i < samples; ++i)
                out[i] = int16_t(Le16(in + 4 * i + 2));
        }
        break;
    case 64:
        for (size_t i = 0; i < samples; ++i)
            out[i] = FromFloat(std::bit_cast<double>(Le64(in + 8 * i)));
        break;
    default:
        break;
    }
}

} // namespace

std::optional<WavLayout> ReadWavLayout(const MediaHead& head, ByteInput& input) {
    const std::vector<uint8_t>& b = head.bytes;
    if (b.size() < 12 || head.size == 0)
        return std::nullopt;
    // Any first tag other than RIFF is taken as RF64, which turns on the ds64 handling below.
    const bool rf64 = std::memcmp(b.data(), "RIFF", 4) != 0;
    WavLayout layout;
    bool haveFormat = false;
    std::optional<uint64_t> ds64DataBytes;
    uint64_t at = 12;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        uint8_t header[8];
        if (!ReadFully(input, at, header, sizeof header))
            return std::nullopt;
        const uint32_t size = Le32(header + 4);
        const uint64_t body = at + 8;
        if (std::memcmp(header, "data", 4) == 0) {
            // Without the format the frame size is unknown, so the format chunk has to come before
            // the data.
            if (!haveFormat)
                return std::nullopt;
            uint64_t bytes = size;
            // The 32-bit size field cannot hold a large RF64 length, so the ds64 value stands in
            // for it; this is tested before the streaming case, which has the same marker.
            if (rf64 && size == kSizeUnknown && ds64DataBytes)
                bytes = *ds64DataBytes;
            else if (size == 0 || size == kSizeUnknown)
                bytes = UINT64_MAX; // written while streaming: the data runs to the end
            // Limits the length to what the file holds, then drops a partial last frame: 1000
            // bytes with the data at 44 leave 956, which 6-byte frames cut to 954.
            bytes = std::min(bytes, head.size > body ? head.size - body : 0);
            const size_t frameBytes = size_t(layout.channels) * layout.bitsPerSample / 8;
            layout.dataOffset = body;
            layout.dataBytes = bytes - bytes % frameBytes;
            return layout;
        }
        if (std::memcmp(header, "fmt ", 4) == 0) {
            uint8_t fmt[kFmtBytes] = {};
            // A plain format chunk may be only 16 bytes long; ReadFormat gets the count actually
            // read and refuses an extensible tag in fewer than 40.
            const size_t want = std::min<size_t>(size, sizeof fmt);
            if (!ReadFully(input, body, fmt, want) || !ReadFormat(fmt, want, layout))
                return std::nullopt;
            haveFormat = true;
        } else if (rf64 && std::memcmp(header, "ds64", 4) == 0) {
            uint8_t ds64[kDs64Bytes];
            if (size < sizeof ds64 || !ReadFully(input, body, ds64, sizeof ds64))
                return std::nullopt;
            // The data length follows the 8-byte RIFF size.
            ds64DataBytes = Le64(ds64 + 8);
        }
        if (size == kSizeUnknown)
            return std::nullopt; // a chunk other than the data one without a size
        // Chunks of odd size are followed by a pad byte.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::unique_ptr<WavSource> WavSource::Open(std::unique_ptr<ByteInput>& input, const MediaHead& head,
                                           MediaFacts& facts) {
    const std::optional<WavLayout> layout = ReadWavLayout(head, *input);
    // `input` is moved only in the last statement, so after a null result the caller still has it,
    // and `facts` is unchanged.
    if (!layout)
        return nullptr;
    facts = MediaFacts{};
    facts.sampleRate = layout->sampleRate;
    facts.channels = layout->channels;
    facts.codecName = "PCM";
    facts.fileBytes = head.size;
    const uint32_t frameBytes = uint32_t(layout->channels * layout->bitsPerSample / 8);
    facts.lengthFrames = layout->dataBytes / frameBytes;
    QuibChannelInfo& info = facts.info;
    info.freq = uint32_t(layout->sampleRate);
    info.chans = uint32_t(layout->channels);
    info.ctype = QUIB_CTYPE_PCM;
    info.origres = uint32_t(layout->bitsPerSample);
    const uint64_t bitrate = uint64_t(layout->sampleRate) * frameBytes * 8;
    // 44100 Hz 16-bit stereo gives 44100 * 4 * 8 = 1411200; a rate too large for the range is
    // reported as 0, unknown.
    info.bitrate = bitrate < INT32_MAX ? uint32_t(bitrate) : 0;
    return std::unique_ptr<WavSource>(new WavSource(std::move(input), *layout));
}

// frames_ is computed from frameBytes_, so frameBytes_ must stay declared before it in the class.
WavSource::WavSource(std::unique_ptr<ByteInput> input, const WavLayout& layout)
    : input_(std::move(input))
    , layout_(layout)
    , frameBytes_(size_t(layout.channels) * layout.bitsPerSample / 8)
    , frames_(layout.dataBytes / frameBytes_) {}

bool WavSource::Next(DecodedBlock& out) {
    // Nothing clears aborted_, so after Abort every call gives false, even after a Seek.
    if (aborted_ || next_ >= frames_)
        return false;
    // The last block is shorter: 10000 frames come as 4096, 4096 and 1808.
    const size_t want = size_t(std::min<uint64_t>(kBlockFrames, frames_ - next_));
    raw_.resize(want * frameBytes_);
    const int64_t got =
        input_->ReadAt(layout_.dataOffset + next_ * frameBytes_, raw_.data(), raw_.size());
    // A short read keeps whole frames only: 4098 bytes of 4-byte frames give 1024, and the next
    // call reads the 2 left-over bytes again, since next_ advances by frames delivered.
    const size_t frames = got > 0 ? size_t(got) / frameBytes_ : 0;
    if (frames == 0)
        return false; // the file ended early or cannot be read
    const size_t samples = frames * size_t(layout_.channels);
    out.samples.resize(samples);
    Convert(raw_.data(), samples, layout_, out.samples.data());
    out.start = next_;
    next_ += frames;
    return true;
}

void WavSource::Seek(uint64_t frame) {
    // A target past the end becomes the end, where Next gives false.
    next_ = std::min(frame, frames_);
}

} // namespace quibaudio
