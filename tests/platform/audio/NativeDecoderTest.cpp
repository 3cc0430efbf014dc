// The decoders that need no FFmpeg (mpg123 for MPEG audio, the WAVE reader) against FFmpeg's
// decode of the same files, their own seeks against their own straight decode, and damaged input.
#include "platform/audio/Backends.h"
#include "platform/audio/FlacSource.h"
#include "platform/audio/MediaOpener.h"
#include "platform/audio/Mp3Header.h"
#include "platform/audio/Mpg123Source.h"
#include "platform/audio/WavSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace quibaudio;

const std::string kMedia = QUIB_BINARY_DIR "/test-media/";

// What one decoder made of a file: its facts, and the interleaved 16-bit samples from the start to
// the end.
struct Decoded {
    MediaFacts facts;
    std::vector<int16_t> samples;
};

// Every frame `source` gives, checking that the blocks follow each other (or, in damaged
// input, leave gaps forward where frames were skipped).
std::vector<int16_t> DecodeAll(FrameSource& source, int channels, uint64_t first = 0,
                               bool gaps = false) {
    std::vector<int16_t> all;
    DecodedBlock block;
    // The frame at which the next block has to start. After a seek the caller passes the target as
    // `first`, so the first block is checked against it too.
    uint64_t next = first;
    while (source.Next(block)) {
        if (gaps) {
            EXPECT_GE(block.start, next);
        } else {
            EXPECT_EQ(block.start, next);
        }
        EXPECT_FALSE(block.samples.empty());
        EXPECT_EQ(block.samples.size() % size_t(channels), 0u);
        // Samples count per channel: a stereo block at frame 1152 with 2304 samples ends at frame
        // 2304.
        next = block.start + block.samples.size() / size_t(channels);
        all.insert(all.end(), block.samples.begin(), block.samples.end());
    }
    return all;
}

// Opens through the FFmpeg table directly, so the native decoders cannot take the file first. A
// missing back end or a null input gives an empty OpenedMedia, after a recorded failure.
OpenedMedia OpenWithFfmpeg(std::unique_ptr<ByteInput> input) {
    std::string error;
    const FfmpegTable* ffmpeg = FfmpegBackend(error);
    EXPECT_TRUE(ffmpeg) << error;
    if (!ffmpeg || !input)
        return {};
    OpenedMedia media;
    // openMedia takes a raw pointer, so ownership is given up here whether or not it succeeds; the
    // returned source goes straight into the owning pointer.
    media.source.reset(ffmpeg->openMedia(input.release(), OpenerKind::Any, &media.facts, &error));
    EXPECT_TRUE(media.source) << error;
    return media;
}

// If the file cannot be opened, the null input is passed on and the other overload returns an
// empty result.
OpenedMedia OpenWithFfmpeg(const std::string& name) {
    std::string error;
    std::unique_ptr<ByteInput> input = OpenFileInput(kMedia + name, error);
    EXPECT_TRUE(input) << error;
    return OpenWithFfmpeg(std::move(input));
}

// A medium without a source becomes an empty result, so a failed open shows up in later
// comparisons and not as a null dereference.
Decoded DecodeAll(OpenedMedia media) {
    if (!media.source)
        return {};
    return {media.facts, DecodeAll(*media.source, media.facts.channels)};
}

Decoded WithFfmpeg(const std::string& name) {
    return DecodeAll(OpenWithFfmpeg(name));
}

// Opens with the native decoders alone. OpenWithoutFfmpeg receives the input by reference and
// empties the pointer when it takes the file; an input that is still set means that the file was
// left to FFmpeg.
OpenedMedia OpenNative(const std::string& name) {
    std::string error;
    std::unique_ptr<ByteInput> input = OpenFileInput(kMedia + name, error);
    EXPECT_TRUE(input) << error;
    if (!input)
        return {};
    OpenedMedia media = OpenWithoutFfmpeg(input);
    EXPECT_TRUE(media.source) << name << " was left to FFmpeg";
    EXPECT_EQ(input, nullptr) << "the source owns the input";
    return media;
}

Decoded WithNative(const std::string& name) {
    return DecodeAll(OpenNative(name));
}

// Largest distance between samples at the same index. It looks only at the length both share, so
// the sizes need a check of their own. The values are widened to int, as two 16-bit samples can
// lie 65535 apart.
int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    int most = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

// A file with the differences allowed between the two decoders; WAVE and FLAC files use a
// tolerance of 0 and must match exactly.
struct FileCase {
    const char* file;
    int tolerance; // LSB: mpg123 and FFmpeg's float decoder round differently
    // FFmpeg's average bit rate of a VBR file counts the info frame in: in a short file at a low
    // rate, that frame is up to 5 % of the bytes (one of 28 at 8 kHz).
    double bitrateTolerance = 0.02;
};

// The same samples from frame 0 to the end.
void ExpectSameSamples(const Decoded& own, const Decoded& ref, int tolerance) {
    // Equal sizes come first, because MaxDifference would ignore a missing tail, and the check for
    // emptiness makes front() and back() valid. A failed ASSERT leaves just this helper, not the
    // calling test.
    ASSERT_EQ(own.samples.size(), ref.samples.size());
    ASSERT_FALSE(own.samples.empty());
    EXPECT_LE(MaxDifference(own.samples, ref.samples), tolerance);
    EXPECT_NEAR(own.samples.front(), ref.samples.front(), tolerance);
    EXPECT_NEAR(own.samples.back(), ref.samples.back(), tolerance);
}

TEST(NativeDecoders, GiveTheFactsAndSamplesOfFfmpegsDecode) {
    const FileCase cases[] = {
        {"tone-440-2s.mp3", 2},
        {"tone-440-2s-noxing.mp3", 2},
        {"chirp-2s-cbr.mp3", 2},
        {"chirp-2s-vbr.mp3", 2},
        {"chirp-2s-22050-32k.mp3", 2},
        {"chirp-2s-22050-vbr.mp3", 2, 0.03},
        {"chirp-2s-16000-noxing.mp3", 2},
        {"chirp-2s-11025-16k.mp3", 2},
        {"chirp-2s-8000-vbr.mp3", 2, 0.05},
        {"chirp-2s-12000-noxing.mp3", 2},
        {"chirp-2s-mono.mp3", 2},
        {"tone-440-2s.mp2", 2},
        {"chirp-2s.wav", 0},
        {"chirp-2s-pcm_u8.wav", 0},
        {"chirp-2s-pcm_s24le.wav", 0},
        {"chirp-2s-pcm_s32le.wav", 0},
        {"chirp-2s-pcm_f32le.wav", 0},
        {"chirp-2s-pcm_f64le.wav", 0},
        {"chirp-2s-rf64.wav", 0},
        {"tone-440-1s-6ch.wav", 0},
        {"tone-440-1s-mono-22050.wav", 0},
        {"chirp-2s.flac", 0},
        {"chirp-2s-24bit.flac", 0},
        {"tone-440-1s-48k.flac", 0},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file);
        // FFmpeg's result is the reference for facts and samples alike; the native decoder has to
        // be interchangeable with it.
        const Decoded ref = WithFfmpeg(c.file);
        const Decoded own = WithNative(c.file);
        const MediaFacts& a = ref.facts;
        const MediaFacts& b = own.facts;
        EXPECT_EQ(b.sampleRate, a.sampleRate);
        EXPECT_EQ(b.channels, a.channels);
        EXPECT_EQ(b.codecName, a.codecName);
        EXPECT_EQ(b.lengthFrames, a.lengthFrames);
        EXPECT_EQ(b.lengthExact, a.lengthExact);
        EXPECT_EQ(b.leadingTrim, a.leadingTrim);
        EXPECT_EQ(b.fileBytes, a.fileBytes);
        EXPECT_EQ(b.info.freq, a.info.freq);
        EXPECT_EQ(b.info.chans, a.info.chans);
        EXPECT_EQ(b.info.flags, a.info.flags);
        EXPECT_EQ(b.info.ctype, a.info.ctype);
        EXPECT_EQ(b.info.origres, a.info.origres);
        // The one fact compared loosely: the tolerance is a fraction of FFmpeg's rate, so 0.02
        // allows 2 %.
        EXPECT_NEAR(double(b.info.bitrate), double(a.info.bitrate),
                    a.info.bitrate * c.bitrateTolerance);
        EXPECT_EQ(b.info.delay, a.info.delay);
        EXPECT_EQ(b.info.padding, a.info.padding);
        ExpectSameSamples(own, ref, c.tolerance);
        // A length marked exact has to equal the number of frames that really come out; an
        // estimated one is not held to that.
        if (a.lengthExact) {
            EXPECT_EQ(own.samples.size(), a.lengthFrames * size_t(a.channels));
        }
    }
}

// A medium held in memory.
class MemoryInput final : public ByteInput {
public:
    // With `sized` false the bytes still read normally, but Size() returns -1 for an unknown
    // length.
    explicit MemoryInput(std::vector<uint8_t> bytes, bool sized = true)
        : bytes_(std::move(bytes))
        , sized_(sized) {}
    int64_t ReadAt(uint64_t offset, void* into, size_t size) override {
        // At or past the end the answer is 0, which also keeps the subtraction below from
        // wrapping.
        if (offset >= bytes_.size())
            return 0;
        const size_t n = std::min<size_t>(size, bytes_.size() - offset);
        std::memcpy(into, bytes_.data() + offset, n);
        return int64_t(n);
    }
    int64_t Size() override { return sized_ ? int64_t(bytes_.size()) : -1; }
    const std::string& Name() const override { return name_; }

private:
    std::vector<uint8_t> bytes_;
    bool sized_;
    std::string name_ = "memory";
};

std::vector<uint8_t> FileBytes(const std::string& name) {
    std::ifstream in(kMedia + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the low `bytes` bytes of `v` with the highest first: the value 1 in two bytes becomes 00
// 01. The vector must already reach that far.
void PutBe(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * (bytes - 1 - i)));
}

// `mp3` (without an info header) with a VBRI header frame in front of its first frame.
std::vector<uint8_t> WithVbriFrame(std::vector<uint8_t> mp3) {
    const std::optional<Mp3FirstFrame> first = FindMp3FirstFrame(mp3);
    EXPECT_TRUE(first);
    if (!first)
        return mp3;
    uint32_t frames = 0;
    size_t at = first->offset;
    // Walks from header to header, counting frames until one does not parse or fewer than four
    // bytes are left. `at` then marks the end of the audio, which the byte count below needs.
    for (; at + 4 <= mp3.size(); ++frames) {
        const std::optional<Mp3FrameHeader> h = ParseMp3FrameHeader(std::span(mp3).subspan(at));
        if (!h)
            break;
        at += h->frameBytes;
    }
    // The added frame is as long as the first real one. It needs 62 bytes for the fields written
    // below, and the resize keeps those writes inside the vector even if the expectation above it
    // fails.
    std::vector<uint8_t> vbri(first->header.frameBytes, 0);
    EXPECT_GE(vbri.size(), 62u);
    vbri.resize(std::max<size_t>(vbri.size(), 62));
    // Copying the first frame's header makes the new frame a valid one of the same rate and
    // channels.
    std::copy_n(mp3.begin() + long(first->offset), 4, vbri.begin());
    std::memcpy(&vbri[36], "VBRI", 4);
    PutBe(vbri, 40, 1, 2);  // version
    PutBe(vbri, 44, 75, 2); // quality
    // The byte count covers the added frame as well as the audio after it, while the frame count
    // on the next line covers the original frames only.
    PutBe(vbri, 46, uint32_t(at - first->offset + vbri.size()), 4);
    PutBe(vbri, 50, frames, 4);
    PutBe(vbri, 56, 1, 2); // table scale
    PutBe(vbri, 58, 2, 2); // bytes a table entry
    // Inserted at the first frame and not at byte 0, so anything in front of the audio stays in
    // front.
    mp3.insert(mp3.begin() + long(first->offset), vbri.begin(), vbri.end());
    return mp3;
}

// MPEG layer III that FFmpeg still decodes (a VBRI header, another container) against mpg123's
// decode of the same frames: frame 0, the length and the end agree, at every MPEG version.
TEST(NativeDecoders, FfmpegsMp3LinesUpWithMpg123s) {
    // Pairs two wrappings of the same MPEG frames, so the decoders can be compared although the
    // native one would not take the first.
    struct PairCase {
        const char* ffmpegFile; // decoded by FFmpeg's back end
        bool vbri;              // with a VBRI frame put in front
        const char* nativeFile; // the same frames, decoded by mpg123
        uint32_t leadingTrim;   // FFmpeg's facts
    };
    const PairCase cases[] = {
        {"chirp-2s-cbr.mp3", true, "chirp-2s-cbr.mp3", kMp3DecoderDelay},
        {"chirp-2s-16000-noxing.mp3", true, "chirp-2s-16000-noxing.mp3", kMp3DecoderDelay},
        {"chirp-2s-12000-noxing.mp3", true, "chirp-2s-12000-noxing.mp3", kMp3DecoderDelay},
        {"chirp-2s-22050-32k-mp3.mp4", false, "chirp-2s-22050-32k.mp3", 0},
        {"chirp-2s-22050-vbr-mp3.mp4", false, "chirp-2s-22050-vbr.mp3", 0},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.ffmpegFile);
        std::vector<uint8_t> bytes = FileBytes(c.ffmpegFile);
        // The file on disk stays as it is; the header frame is added to the bytes in memory, which
        // is why FFmpeg reads them through MemoryInput.
        if (c.vbri)
            bytes = WithVbriFrame(std::move(bytes));
        const Decoded ref =
            DecodeAll(OpenWithFfmpeg(std::make_unique<MemoryInput>(std::move(bytes))));
        const Decoded own = WithNative(c.nativeFile);
        EXPECT_EQ(ref.facts.leadingTrim, c.leadingTrim);
        EXPECT_TRUE(ref.facts.lengthExact);
        // FFmpeg's stated length is checked against the frames the native decoder really produced,
        // not against another stated length.
        EXPECT_EQ(ref.facts.lengthFrames, own.samples.size() / size_t(own.facts.channels));
        ExpectSameSamples(own, ref, 2);
    }
}

// Overwrites four bytes in place, lowest first as RIFF stores its sizes: 0x7FFFFFF0 becomes F0 FF
// FF 7F.
void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Offset of the chunk `id` in a RIFF file's bytes.
size_t ChunkAt(const std::vector<uint8_t>& b, const char* id) {
    // Chunks begin at 12, after "RIFF", the size and "WAVE". Each step skips the 8-byte chunk
    // header and the little-endian size; the top byte is widened before its shift so that it
    // cannot reach the sign bit of an int.
    for (size_t at = 12; at + 8 <= b.size();) {
        if (std::memcmp(&b[at], id, 4) == 0)
            return at;
        at += 8 + (b[at + 4] | b[at + 5] << 8 | b[at + 6] << 16 | size_t(b[at + 7]) << 24);
    }
    // Records a failure and still returns an offset, so callers go on with 0, the start of the
    // file.
    ADD_FAILURE() << "no chunk " << id;
    return 0;
}

// One damaged input and what is expected of it. `mostFrames` is an upper bound and not an exact
// count, since how much survives depends on where the decoder finds its way back.
struct DamageCase {
    const char* what;
    std::vector<uint8_t> bytes;
    bool taken;            // by a decoder without FFmpeg
    uint64_t mostFrames;   // a taken one decodes at most this many
    uint64_t lengthFrames; // and says this length (when not 0)
};

std::vector<DamageCase> DamageCases() {
    const std::vector<uint8_t> wav = FileBytes("chirp-2s.wav"); // 16-bit stereo
    const std::vector<uint8_t> mp3 = FileBytes("chirp-2s-cbr.mp3");
    const size_t dataAt = ChunkAt(wav, "data");
    // Counts from behind the 8-byte chunk header to the end of the file, at 4 bytes for a 16-bit
    // stereo frame; the data chunk therefore has to be the last one.
    const uint64_t wavFrames = (wav.size() - dataAt - 8) / 4;
    std::vector<DamageCase> cases;
    // Each case starts from a fresh copy of the intact file, so changes do not add up.
    auto wavWith = [&](const char* what, auto change, bool taken, uint64_t most, uint64_t length) {
        std::vector<uint8_t> b = wav;
        change(b);
        cases.push_back({what, std::move(b), taken, most, length});
    };
    wavWith(
        "WAVE cut inside its header", [](auto& b) { b.resize(30); }, false, 0, 0);
    wavWith(
        "WAVE without data chunk", [&](auto& b) { b.resize(dataAt); }, false, 0, 0);
    // 4001 bytes are 1000 whole frames and one byte; the odd byte must be neither decoded nor
    // counted.
    wavWith(
        "WAVE cut in a frame", [&](auto& b) { b.resize(dataAt + 8 + 4001); }, true, 1000, 1000);
    // The size claimed here is far beyond the bytes present, so the length has to come from what
    // the file holds.
    wavWith(
        "data size beyond the file", [&](auto& b) { PutLe32(b, dataAt + 4, 0x7FFFFFF0); }, true,
        wavFrames, wavFrames);
    wavWith(
        "data size 0: to the end", [&](auto& b) { PutLe32(b, dataAt + 4, 0); }, true, wavFrames,
        wavFrames);
    wavWith(
        "data size 0xFFFFFFFF: to the end", [&](auto& b) { PutLe32(b, dataAt + 4, 0xFFFFFFFF); },
        true, wavFrames, wavFrames);
    wavWith(
        "format chunk of 4 GB", [&](auto& b) { PutLe32(b, ChunkAt(b, "fmt ") + 4, 0xFFFFFFF0); },
        false, 0, 0);
    // Byte 12 of the format data is the block size. 16-bit stereo needs 4, so 3 contradicts the
    // other fields.
    wavWith(
        "block size that is not the frame's", [&](auto& b) { b[ChunkAt(b, "fmt ") + 8 + 12] = 3; },
        false, 0, 0);
    // The first format field is the sample encoding, and the channel count changed in the next
    // case follows it at byte 2.
    wavWith(
        "ADPCM", [&](auto& b) { b[ChunkAt(b, "fmt ") + 8] = 2; }, false, 0, 0);
    wavWith(
        "no channels", [&](auto& b) { b[ChunkAt(b, "fmt ") + 8 + 2] = 0; }, false, 0, 0);
    // Length 0 leaves the stated length unchecked; the number of decoded frames is still bounded.
    wavWith(
        "RF64 without ds64", [](auto& b) { std::memcpy(b.data(), "RF64", 4); }, true, wavFrames, 0);
    {
        // 2000 empty chunks between the format and the data.
        std::vector<uint8_t> b(wav.begin(), wav.begin() + long(dataAt));
        // The chunks are well formed, eight bytes each with size 0. The file is still expected to
        // be refused, so a reader that walks on however many chunks there are would break this
        // case.
        for (int i = 0; i < 2000; ++i)
            b.insert(b.end(), {'j', 'u', 'n', 'k', 0, 0, 0, 0});
        b.insert(b.end(), wav.begin() + long(dataAt), wav.end());
        cases.push_back({"data after 2000 chunks", std::move(b), false, 0, 0});
    }
    // Like wavWith, but without a length to check: the 0 at the end switches that comparison off.
    auto mp3With = [&](const char* what, auto change, bool taken, uint64_t most) {
        std::vector<uint8_t> b = mp3;
        change(b);
        cases.push_back({what, std::move(b), taken, most, 0});
    };
    // A loose ceiling, slightly above the 88200 frames of two seconds at 44100 Hz.
    const uint64_t mp3Frames = 90000;
    mp3With(
        "MP3 cut after two frames", [](auto& b) { b.resize(840); }, true, 2 * 1152);
    // Half the ceiling plus one frame of 1152, since the cut can fall inside a frame.
    mp3With(
        "MP3 cut midway", [](auto& b) { b.resize(b.size() / 2); }, true, mp3Frames / 2 + 1152);
    mp3With(
        "MP3 with garbage midway",
        [](auto& b) {
            // The garbage comes from a formula and not a random source, so a failure can be
            // repeated.
            for (size_t i = 12000; i < 15000; ++i)
                b[i] = uint8_t((i * 7919) ^ 0x5A);
        },
        true, mp3Frames);
    mp3With(
        "MP3 behind an ID3v2 tag of 256 MB",
        [](auto& b) {
            // Four size bytes of 0x7F at seven bits each make 2^28 - 1, a tag that claims far more
            // than the input holds.
            const uint8_t tag[10] = {'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F};
            b.insert(b.begin(), tag, tag + 10);
        },
        false, 0);
    mp3With(
        "MP3 behind a small ID3v2 tag",
        [](auto& b) {
            // The size bytes 0 0 1 0 mean 1 * 128, matching the 128 zero bytes after the ten-byte
            // tag header.
            std::vector<uint8_t> tag = {'I', 'D', '3', 4, 0, 0, 0, 0, 1, 0};
            tag.resize(10 + 128, 0);
            b.insert(b.begin(), tag.begin(), tag.end());
        },
        true, mp3Frames);
    mp3With(
        "a VBRI header, which mpg123 would decode as audio",
        [](auto& b) { std::memcpy(&b[Id3v2TagSize(b) + 36], "VBRI", 4); }, false, 0);
    mp3With(
        "frames after other bytes (a container)",
        [](auto& b) {
            b.insert(b.begin(), {'R', 'I', 'F', 'F', 1, 2, 3, 4});
        },
        false, 0);
    {
        // Two headers that agree, then noise.
        std::vector<uint8_t> b(mp3.begin(), mp3.begin() + 840);
        for (size_t i = 0; i < 200000; ++i)
            b.push_back(uint8_t((i * 2654435761u) >> 13));
        // The ceiling allows eight frames beyond the two real ones, because noise can look like a
        // header by chance.
        cases.push_back({"two frames, then noise", std::move(b), true, 2 * 1152 + 1152 * 8, 0});
    }
    // Four bytes of 0xFF carry the sync bits but a bit rate index of 15, so no offset holds a
    // valid header.
    cases.push_back({"nothing but sync bytes", std::vector<uint8_t>(100000, 0xFF), false, 0, 0});
    const std::vector<uint8_t> flac = FileBytes("chirp-2s.flac");
    constexpr uint64_t kFlacFrames = 88200;
    // Skips the marker, the block header and 13 bytes of the block. The low half of the byte there
    // begins the 36-bit sample count, and the four bytes after it hold the rest.
    constexpr size_t kTotalSamplesAt = 4 + 4 + 13; // in the stream information block
    // The header of a FLAC file that is taken stays intact, so it must report the full length even
    // when much of the audio is damaged or gone.
    auto flacWith = [&](const char* what, auto change, bool taken, uint64_t most) {
        std::vector<uint8_t> b = flac;
        change(b);
        cases.push_back({what, std::move(b), taken, most, taken ? kFlacFrames : 0});
    };
    flacWith(
        "FLAC cut inside its header", [](auto& b) { b.resize(30); }, false, 0);
    // Half the bytes need not be half the frames in compressed audio, hence the margin of 4608.
    flacWith(
        "FLAC cut midway", [](auto& b) { b.resize(b.size() / 2); }, true, kFlacFrames / 2 + 4608);
    flacWith(
        "FLAC with garbage midway",
        [](auto& b) {
            for (size_t i = b.size() / 3; i < b.size() / 3 + 5000; ++i)
                b[i] = uint8_t((i * 7919) ^ 0x5A);
        },
        true, kFlacFrames);
    flacWith(
        "FLAC without a length",
        [](auto& b) {
            // Clears only the low four bits, as the high four belong to the sample size. A count
            // of 0 means unknown, and such a file has to be refused.
            b[kTotalSamplesAt] &= 0xF0;
            std::fill(b.begin() + kTotalSamplesAt + 1, b.begin() + kTotalSamplesAt + 5, 0);
        },
        false, 0);
    flacWith(
        "FLAC with a metadata block of 16 MB",
        [](auto& b) {
            // Type 6 with its last-block bit clear and a length of 0xFFFFFF, far more than the
            // file holds. Offset 42 is right behind the 4-byte marker, the 4-byte block header and
            // the 34 bytes of stream information.
            const uint8_t block[4] = {0x06, 0xFF, 0xFF, 0xFF};
            b.insert(b.begin() + 42, block, block + 4);
        },
        false, 0);
    return cases;
}

// Two outcomes are allowed: the input is refused and left with the caller, or it is taken and
// decoding comes to an end within the bound. A decoder that loops on damage would hang here.
TEST(NativeDecoders, DamagedInputIsRefusedOrDecodedToAnEnd) {
    for (DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ByteInput> input = std::make_unique<MemoryInput>(std::move(c.bytes));
        OpenedMedia media = OpenWithoutFfmpeg(input);
        ASSERT_EQ(media.source != nullptr, c.taken);
        if (!media.source) {
            // The caller hands the same input to FFmpeg next, so a refusal must not consume it.
            EXPECT_NE(input, nullptr) << "a refused input is left for FFmpeg";
            continue;
        }
        if (c.lengthFrames != 0) {
            EXPECT_EQ(media.facts.lengthFrames, c.lengthFrames);
        }
        const std::vector<int16_t> all = DecodeAll(*media.source, media.facts.channels, 0, true);
        EXPECT_LE(all.size() / size_t(media.facts.channels), c.mostFrames);
        // Seeks again after the end, into audio that may be damaged or missing. The samples are
        // not compared; the checks are that blocks do not start before the target and that
        // decoding stops once more.
        media.source->Seek(c.mostFrames / 2);
        DecodeAll(*media.source, media.facts.channels, c.mostFrames / 2, true);
    }
}

TEST(NativeDecoders, AnInputOfUnknownSizeDecodesAsTheFileDoes) {
    const struct {
        const char* file;
        // A WAVE file may say its data runs to an end that is not known; libFLAC seeks only
        // in a stream of known length.
        bool taken;
    } cases[] = {{"chirp-2s-vbr.mp3", true},
                 {"tone-440-2s.mp3", true},
                 {"chirp-2s.flac", false},
                 {"chirp-2s.wav", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // `false` hides the size, although the bytes are the same as those of the file.
        std::unique_ptr<ByteInput> input = std::make_unique<MemoryInput>(FileBytes(c.file), false);
        OpenedMedia media = OpenWithoutFfmpeg(input);
        ASSERT_EQ(media.source != nullptr, c.taken);
        if (!media.source)
            continue;
        // The reference is the same decoder on the file of known size, so the samples must be
        // equal without a tolerance.
        const Decoded sized = WithNative(c.file);
        EXPECT_EQ(media.facts.lengthFrames, sized.facts.lengthFrames);
        EXPECT_EQ(media.facts.leadingTrim, sized.facts.leadingTrim);
        EXPECT_EQ(DecodeAll(*media.source, media.facts.channels), sized.samples);
        media.source->Seek(30000);
        // The straight decode from frame 30000 on; the offset is multiplied by the channels
        // because samples are interleaved.
        const std::vector<int16_t> rest(sized.samples.begin() + 30000 * media.facts.channels,
                                        sized.samples.end());
        EXPECT_EQ(DecodeAll(*media.source, media.facts.channels, 30000), rest);
    }
}

// Seeks of the sources `open` gives against its straight decode: fresh sources for each target,
// and one source sent back and forth.
void ExpectExactSeeks(const std::function<OpenedMedia()>& open) {
    // `open` is called again for each fresh source, so it has to return a new one at the start of
    // the same medium every time.
    OpenedMedia media = open();
    ASSERT_TRUE(media.source);
    const size_t channels = size_t(media.facts.channels);
    const std::vector<int16_t> straight = DecodeAll(*media.source, media.facts.channels);
    const uint64_t frames = straight.size() / channels;
    // Keeps the fixed offsets, up to 12345, inside the file, and frames - 100 from wrapping.
    ASSERT_GT(frames, 20000u);
    // Chosen around frame borders: 575 is the last of the first 576 frames, 1152 starts the second
    // MPEG frame of that length and 1153 lies just inside it. The others cover the middle and the
    // last frames.
    const uint64_t offsets[] = {0, 1, 575, 1152, 1153, 12345, frames / 2, frames - 100, frames - 1};
    OpenedMedia reused = open();
    for (uint64_t offset : offsets) {
        SCOPED_TRACE("at frame " + std::to_string(offset));
        const std::vector<int16_t> expected(straight.begin() + long(offset * channels),
                                            straight.end());
        OpenedMedia fresh = open();
        fresh.source->Seek(offset);
        EXPECT_EQ(DecodeAll(*fresh.source, media.facts.channels, offset), expected);
        reused.source->Seek(offset);
        // Reads a single block before the next seek, so the reused source carries buffers and
        // decoder state from another position into it.
        DecodedBlock block;
        ASSERT_TRUE(reused.source->Next(block));
        EXPECT_EQ(block.start, offset);
        // Must hold before std::equal, which reads as many samples from `expected` as the block
        // has.
        ASSERT_LE(block.samples.size(), expected.size());
        EXPECT_TRUE(std::equal(block.samples.begin(), block.samples.end(), expected.begin()));
    }
    // `frames` is one past the last valid position; the seek is allowed, but nothing may follow.
    reused.source->Seek(frames);
    DecodedBlock beyond;
    EXPECT_FALSE(reused.source->Next(beyond)) << "nothing after the end";
}

TEST(NativeDecoders, ASeekGivesTheSamplesOfAStraightDecode) {
    const char* files[] = {
        "chirp-2s-cbr.mp3",       "chirp-2s-vbr.mp3",    "tone-440-2s-noxing.mp3",
        "chirp-2s-22050-32k.mp3", "chirp-2s-mono.mp3",   "tone-440-2s.mp2",
        "chirp-2s.wav",           "chirp-2s-pcm_u8.wav", "chirp-2s-pcm_f64le.wav",
        "chirp-2s-rf64.wav",      "tone-440-1s-6ch.wav", "chirp-2s.flac",
        "chirp-2s-24bit.flac"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // The reference here is the native decoder's own straight decode, so even MPEG files have
        // to match exactly, without the tolerance used against FFmpeg.
        ExpectExactSeeks([&] { return OpenNative(file); });
    }
}

// Layer III through FFmpeg at 576 frames a frame: a leading trim longer than the first frame,
// small frames whose data starts many frames back, a container that counts in milliseconds.
TEST(NativeDecoders, FfmpegsSeekInMp3GivesTheSamplesOfAStraightDecode) {
    const char* files[] = {"chirp-2s-22050-32k.mp3",     "chirp-2s-11025-16k.mp3",
                           "chirp-2s-22050-32k-mp3.mp4", "chirp-2s-22050-vbr.mp3",
                           "chirp-2s-22050-vbr-mp3.mp4", "chirp-2s-22050-vbr-mp3.mkv"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        ExpectExactSeeks([&] { return OpenWithFfmpeg(file); });
    }
    SCOPED_TRACE("with a VBRI header");
    // Built once and kept; the lambda copies it into a new MemoryInput at each call, because every
    // opened source consumes its input.
    const std::vector<uint8_t> vbri = WithVbriFrame(FileBytes("chirp-2s-16000-noxing.mp3"));
    ExpectExactSeeks([&] { return OpenWithFfmpeg(std::make_unique<MemoryInput>(vbri)); });
}

} // namespace
