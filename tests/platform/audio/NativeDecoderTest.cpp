// The decoders that need no FFmpeg (mpg123 for MPEG audio, the WAVE reader) against FFmpeg's
// decode of the same files, their own seeks against their own straight decode, and damaged input.
#include "platform/audio/Backends.h"
#include "platform/audio/MediaOpener.h"
#include "platform/audio/Mpg123Source.h"
#include "platform/audio/WavSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace quibaudio;

const std::string kMedia = QUIB_BINARY_DIR "/test-media/";

struct Decoded {
    MediaFacts facts;
    std::vector<int16_t> samples;
};

// Every frame `source` gives, checking that the blocks follow each other.
std::vector<int16_t> DecodeAll(FrameSource& source, int channels, uint64_t first = 0) {
    std::vector<int16_t> all;
    DecodedBlock block;
    uint64_t next = first;
    while (source.Next(block)) {
        EXPECT_EQ(block.start, next);
        EXPECT_FALSE(block.samples.empty());
        EXPECT_EQ(block.samples.size() % size_t(channels), 0u);
        next = block.start + block.samples.size() / size_t(channels);
        all.insert(all.end(), block.samples.begin(), block.samples.end());
    }
    return all;
}

Decoded WithFfmpeg(const std::string& name) {
    std::string error;
    const FfmpegTable* ffmpeg = FfmpegBackend(error);
    EXPECT_TRUE(ffmpeg) << error;
    std::unique_ptr<ByteInput> input = OpenFileInput(kMedia + name, error);
    if (!ffmpeg || !input)
        return {};
    Decoded d;
    std::unique_ptr<FrameSource> source(
        ffmpeg->openMedia(input.release(), OpenerKind::Any, &d.facts, &error));
    EXPECT_TRUE(source) << error;
    if (source)
        d.samples = DecodeAll(*source, d.facts.channels);
    return d;
}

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
    OpenedMedia media = OpenNative(name);
    if (!media.source)
        return {};
    return {media.facts, DecodeAll(*media.source, media.facts.channels)};
}

int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    int most = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return most;
}

struct FileCase {
    const char* file;
    int tolerance; // LSB: mpg123 and FFmpeg's float decoder round differently
    // FFmpeg's decode through this library keeps this many frames of decoder delay that the
    // rule drops (MPEG-2 layer III); the native decode lines up with the encoded signal there,
    // as ffmpeg's own command-line decode and mpg123's gapless decode do.
    size_t ffmpegExtraLead = 0;
};

TEST(NativeDecoders, GiveTheFactsAndSamplesOfFfmpegsDecode) {
    const FileCase cases[] = {
        {"tone-440-2s.mp3", 2},
        {"tone-440-2s-noxing.mp3", 2},
        {"chirp-2s-cbr.mp3", 2},
        {"chirp-2s-vbr.mp3", 2},
        {"chirp-2s-22050-32k.mp3", 2, 529},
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
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file);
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
        EXPECT_NEAR(double(b.info.bitrate), double(a.info.bitrate), a.info.bitrate * 0.02);
        EXPECT_EQ(b.info.delay, a.info.delay);
        EXPECT_EQ(b.info.padding, a.info.padding);
        ASSERT_EQ(own.samples.size(), ref.samples.size());
        ASSERT_FALSE(own.samples.empty());
        const size_t lead = c.ffmpegExtraLead * size_t(a.channels);
        const std::vector<int16_t> lined(ref.samples.begin() + long(lead), ref.samples.end());
        EXPECT_LE(MaxDifference(own.samples, lined), c.tolerance);
        EXPECT_NEAR(own.samples.front(), ref.samples[lead], c.tolerance);
        if (lead == 0) {
            EXPECT_NEAR(own.samples.back(), ref.samples.back(), c.tolerance);
        }
        if (a.lengthExact) {
            EXPECT_EQ(own.samples.size(), a.lengthFrames * size_t(a.channels));
        }
    }
}

TEST(NativeDecoders, ASeekGivesTheSamplesOfAStraightDecode) {
    const char* files[] = {
        "chirp-2s-cbr.mp3",       "chirp-2s-vbr.mp3",    "tone-440-2s-noxing.mp3",
        "chirp-2s-22050-32k.mp3", "chirp-2s-mono.mp3",   "tone-440-2s.mp2",
        "chirp-2s.wav",           "chirp-2s-pcm_u8.wav", "chirp-2s-pcm_f64le.wav",
        "chirp-2s-rf64.wav",      "tone-440-1s-6ch.wav"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        OpenedMedia media = OpenNative(file);
        ASSERT_TRUE(media.source);
        const size_t channels = size_t(media.facts.channels);
        const std::vector<int16_t> straight = DecodeAll(*media.source, media.facts.channels);
        const uint64_t frames = straight.size() / channels;
        ASSERT_GT(frames, 20000u);
        const uint64_t offsets[] = {0,     1,          575,          1152,      1153,
                                    12345, frames / 2, frames - 100, frames - 1};
        // A fresh source for each target, and one source sent back and forth.
        OpenedMedia reused = OpenNative(file);
        for (uint64_t offset : offsets) {
            SCOPED_TRACE("at frame " + std::to_string(offset));
            const std::vector<int16_t> expected(straight.begin() + long(offset * channels),
                                                straight.end());
            OpenedMedia fresh = OpenNative(file);
            fresh.source->Seek(offset);
            EXPECT_EQ(DecodeAll(*fresh.source, media.facts.channels, offset), expected);
            reused.source->Seek(offset);
            DecodedBlock block;
            ASSERT_TRUE(reused.source->Next(block));
            EXPECT_EQ(block.start, offset);
            ASSERT_LE(block.samples.size(), expected.size());
            EXPECT_TRUE(std::equal(block.samples.begin(), block.samples.end(), expected.begin()));
        }
        reused.source->Seek(frames);
        DecodedBlock beyond;
        EXPECT_FALSE(reused.source->Next(beyond)) << "nothing after the end";
    }
}

} // namespace
