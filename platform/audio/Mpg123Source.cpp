#include "platform/audio/Mpg123Source.h"

#include "platform/audio/Mp3Header.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace quibaudio {

namespace {

constexpr size_t kBlockFrames = 2304;
// Layer III frames decoded before a seek target: enough for the bit
// reservoir (up to 511 bytes back, several frames at low bit rates), the
// overlap of the previous frame and the synthesis filter's history, so the
// samples at the target are those of a straight decode.
constexpr long kPrerollFrames = 8;
// Reads in a row that give nothing before the stream is taken as ended.
constexpr int kMaxEmptyReads = 64;
// Bytes of garbage mpg123 skips looking for the next frame before it gives up.
constexpr long kResyncLimitBytes = 1 << 20;

int CodecType(int layer) {
    return layer == 1 ? QUIB_CTYPE_MP1 : layer == 2 ? QUIB_CTYPE_MP2 : QUIB_CTYPE_MP3;
}

// The average bit rate: from the info header's frame count and the audio's
// bytes when there is one, else the first frame's.
uint32_t AverageBitrate(const Mp3FrameHeader& first, const MediaFacts& facts, uint64_t audioBytes) {
    if (facts.lengthExact) {
        const uint64_t rawFrames = facts.lengthFrames + facts.leadingTrim + facts.info.padding;
        if (rawFrames > 0) {
            const double bps = double(audioBytes) * 8.0 * first.sampleRate / double(rawFrames);
            if (bps > 0 && bps < INT32_MAX)
                return uint32_t(bps);
        }
    }
    return uint32_t(first.bitrateKbps) * 1000;
}

// What the headers say about the stream `head` starts, and its first frame.
std::optional<Mp3FrameHeader> ReadFacts(const MediaHead& head, MediaFacts& facts) {
    facts = MediaFacts{};
    const uint64_t size = head.size > head.id3v2Bytes ? head.size - head.id3v2Bytes : 0;
    const std::optional<Mp3FirstFrame> found = ReadMp3Facts(head.bytes, size, head.id3v1, facts);
    // mpg123 does not know a VBRI header and would decode its frame as audio.
    constexpr size_t kVbriAt = 36;
    const std::span<const uint8_t> frame = std::span(head.bytes).subspan(found ? found->offset : 0);
    if (!found || (frame.size() >= kVbriAt + 4 && std::memcmp(&frame[kVbriAt], "VBRI", 4) == 0))
        return std::nullopt;
    const Mp3FrameHeader& first = found->header;
    facts.sampleRate = first.sampleRate;
    facts.channels = first.channels;
    facts.fileBytes = head.size;
    QuibChannelInfo& info = facts.info;
    info.freq = uint32_t(first.sampleRate);
    info.chans = uint32_t(first.channels);
    info.ctype = uint32_t(CodecType(first.layer));
    facts.codecName = "MP" + std::to_string(first.layer);
    uint64_t audioBytes = size > found->offset ? size - found->offset : 0;
    if (head.id3v1 && audioBytes >= 128)
        audioBytes -= 128;
    // The info frame itself holds no audio.
    if (facts.lengthExact)
        audioBytes -= std::min<uint64_t>(audioBytes, first.frameBytes);
    info.bitrate = AverageBitrate(first, facts, audioBytes);
    if (facts.lengthFrames == 0) {
        // A variable bit rate without an info header: an estimate from the
        // first frame's rate until the stream has been played to its end.
        facts.lengthFrames = uint64_t(double(audioBytes) * 8.0 / info.bitrate * first.sampleRate);
        info.flags |= QUIB_INFO_LENGTH_ESTIMATED;
    }
    info.delay = facts.leadingTrim;
    return first;
}

void InitLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

} // namespace

void Mpg123Source::HandleDeleter::operator()(mpg123_handle_struct* handle) const {
    mpg123_delete(handle);
}

std::unique_ptr<Mpg123Source> Mpg123Source::Open(std::unique_ptr<ByteInput>& input,
                                                 const MediaHead& head, MediaFacts& facts) {
    MediaFacts read;
    const std::optional<Mp3FrameHeader> first = ReadFacts(head, read);
    if (!first || read.sampleRate < kMinSampleRate)
        return nullptr;
    std::unique_ptr<Mpg123Source> source(
        new Mpg123Source(std::move(input), read, first->samplesPerFrame));
    if (!source->Start()) {
        input = std::move(source->input_);
        return nullptr;
    }
    facts = read;
    return source;
}

Mpg123Source::Mpg123Source(std::unique_ptr<ByteInput> input, const MediaFacts& facts,
                           uint32_t samplesPerFrame)
    : input_(std::move(input))
    , channels_(facts.channels)
    , rate_(facts.sampleRate)
    , leadingTrim_(facts.leadingTrim)
    , samplesPerFrame_(samplesPerFrame) {
    if (facts.lengthExact)
        endLimit_ = facts.lengthFrames;
}

Mpg123Source::~Mpg123Source() = default;

bool Mpg123Source::Start() {
    InitLibrary();
    handle_.reset(mpg123_new(nullptr, nullptr));
    mpg123_handle* h = handle_.get();
    if (!h)
        return false;
    // Gapless trimming is this source's own; ID3v2 tags are skipped unread (a
    // tag may declare 256 MB); a stream whose format changes midway ends there.
    const bool configured =
        mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS | MPG123_AUTO_RESAMPLE, 0) ==
            MPG123_OK &&
        mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2 | MPG123_NO_FRANKENSTEIN,
                     0) == MPG123_OK &&
        mpg123_param(h, MPG123_PREFRAMES, kPrerollFrames, 0) == MPG123_OK &&
        mpg123_param(h, MPG123_RESYNC_LIMIT, kResyncLimitBytes, 0) == MPG123_OK &&
        mpg123_format_none(h) == MPG123_OK &&
        mpg123_format(h, rate_, channels_ == 1 ? MPG123_MONO : MPG123_STEREO,
                      MPG123_ENC_SIGNED_16) == MPG123_OK &&
        mpg123_replace_reader_handle(h, &Mpg123Source::ReadCallback, &Mpg123Source::SeekCallback,
                                     nullptr) == MPG123_OK &&
        mpg123_open_handle(h, this) == MPG123_OK;
    if (!configured)
        return false;
    return SameFormat();
}

bool Mpg123Source::Reopen() {
    mpg123_handle* h = handle_.get();
    off_t* offsets = nullptr;
    off_t step = 0;
    size_t fill = 0;
    std::vector<off_t> index;
    if (mpg123_index(h, &offsets, &step, &fill) == MPG123_OK && offsets)
        index.assign(offsets, offsets + fill);
    mpg123_close(h);
    position_ = 0;
    if (mpg123_open_handle(h, this) != MPG123_OK || !SameFormat())
        return false;
    if (!index.empty())
        mpg123_set_index(h, index.data(), step, index.size());
    return true;
}

bool Mpg123Source::SameFormat() {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    return mpg123_getformat(handle_.get(), &rate, &channels, &encoding) == MPG123_OK &&
           rate == rate_ && channels == channels_ && encoding == MPG123_ENC_SIGNED_16;
}

ssize_t Mpg123Source::ReadCallback(void* opaque, void* into, size_t size) {
    auto* self = static_cast<Mpg123Source*>(opaque);
    if (self->aborted_)
        return -1;
    const int64_t got = self->input_->ReadAt(self->position_, into, size);
    if (got < 0)
        return -1;
    self->position_ += uint64_t(got);
    return ssize_t(got);
}

off_t Mpg123Source::SeekCallback(void* opaque, off_t offset, int whence) {
    auto* self = static_cast<Mpg123Source*>(opaque);
    int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = int64_t(self->position_);
    } else if (whence == SEEK_END) {
        base = self->input_->Size();
        if (base < 0)
            return -1;
    } else if (whence != SEEK_SET) {
        return -1;
    }
    const int64_t to = base + int64_t(offset);
    if (to < 0)
        return -1;
    self->position_ = uint64_t(to);
    return off_t(to);
}

bool Mpg123Source::Next(DecodedBlock& out) {
    const size_t frameBytes = size_t(channels_) * sizeof(int16_t);
    while (!ended_ && !aborted_) {
        const uint64_t rawEnd = endLimit_ ? *endLimit_ + leadingTrim_ : UINT64_MAX;
        if (rawNext_ >= rawEnd)
            break;
        out.samples.resize(kBlockFrames * size_t(channels_));
        size_t bytes = 0;
        const int rc = mpg123_read(handle_.get(), out.samples.data(),
                                   out.samples.size() * sizeof(int16_t), &bytes);
        if (rc == MPG123_NEW_FORMAT ? !SameFormat() : rc != MPG123_OK)
            ended_ = true; // the end, a read error, or a format of its own midway
        if (bytes == 0 && ++emptyReads_ > kMaxEmptyReads)
            ended_ = true;
        if (bytes > 0)
            emptyReads_ = 0;
        const uint64_t from = rawNext_;
        const uint64_t to = std::min(rawEnd, from + bytes / frameBytes);
        rawNext_ = from + bytes / frameBytes;
        const uint64_t keep = std::max({from, skipUntil_, uint64_t(leadingTrim_)});
        if (keep >= to)
            continue;
        out.samples.erase(out.samples.begin() + long((to - from) * size_t(channels_)),
                          out.samples.end());
        out.samples.erase(out.samples.begin(),
                          out.samples.begin() + long((keep - from) * size_t(channels_)));
        out.start = keep - leadingTrim_;
        return true;
    }
    ended_ = true;
    return false;
}

void Mpg123Source::Seek(uint64_t frame) {
    const uint64_t raw = frame + leadingTrim_;
    ended_ = false;
    skipUntil_ = raw;
    // mpg123's synthesis filter runs through a ring of 16 slots, and its
    // sums come out a bit apart when a decode starts at another slot; a fresh
    // decode that starts on a multiple of 8 frames is in the slot a straight
    // decode from the first frame is in there. mpg123 keeps its filter state
    // across a seek, so the stream is opened afresh, with the frame index
    // found so far.
    const uint64_t targetFrame = raw / samplesPerFrame_;
    const long preroll =
        kPrerollFrames +
        long(targetFrame >= uint64_t(kPrerollFrames) ? (targetFrame - kPrerollFrames) % 8 : 0);
    mpg123_param(handle_.get(), MPG123_PREFRAMES, preroll, 0);
    if (!Reopen()) {
        ended_ = true;
        return;
    }
    const off_t at = mpg123_seek(handle_.get(), off_t(raw), SEEK_SET);
    if (at < 0) {
        ended_ = true; // beyond the end, or the stream cannot be read there
        return;
    }
    rawNext_ = uint64_t(at);
}

} // namespace quibaudio
