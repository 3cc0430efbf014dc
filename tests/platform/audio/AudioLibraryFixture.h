/*
 * Lets a test move the library's sound forward by hand: AudioLibrary starts the null output and
 * switches it to the manual clock, after which time passes as QuibNull_Render is called. A test
 * opens media by name, plays and renders it, then reads positions, samples or captured output. For
 * ends, it registers RecordEnd with an EndRecord and calls QuibNull_WaitSyncs before reading the
 * record. Files written by DamagedCopy and WriteWav go to the temporary folder and are the
 * caller's to delete.
 */
#pragma once

// What the audio library's tests share: the media made by the build, a few readers of what a
// stream gives, and the fixture that runs the library on the null output with a manual clock.

#include "platform/audio/quibaudio.h"
#include "platform/audio/quibaudio_null.h"
#include "tests/platform/audio/ExerciseStream.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace audiotest {

inline const std::string kMedia = QUIB_BINARY_DIR "/test-media/";

inline std::string MediaPath(const std::string& name) {
    return kMedia + name;
}

// Returns 0 when the file is refused; the caller checks.
inline QuibHandle Open(const std::string& name) {
    return BASS_StreamCreateFile(0, MediaPath(name).c_str(), 0, 0, 0);
}

// Samples are 16-bit, so a stereo frame has 4 bytes. The handle must be valid: with the channel
// count left at 0, PositionFrames would divide by zero.
inline uint32_t BytesPerFrame(QuibHandle h) {
    QuibChannelInfo info{};
    BASS_ChannelGetInfo(h, &info);
    return info.chans * 2;
}

inline uint64_t PositionFrames(QuibHandle h) {
    return BASS_ChannelGetPosition(h, QUIB_POS_BYTE) / BytesPerFrame(h);
}

// Renders until the stream is no longer active (at most `limit` frames).
inline uint64_t RenderToEnd(QuibHandle h, uint64_t limit = 10 * 44100) {
    // The limit, ten seconds of output by default, keeps a stream that never ends from hanging the
    // test.
    uint64_t rendered = 0;
    while (BASS_ChannelIsActive(h) == QUIB_ACTIVE_PLAYING && rendered < limit)
        rendered += QuibNull_Render(1000);
    return rendered;
}

// The count is of single values, not frames: 1024 values of a stereo stream are 512 frames.
inline std::vector<int16_t> Samples(QuibHandle h, size_t count) {
    std::vector<int16_t> data(count);
    const uint32_t got = BASS_ChannelGetData(h, data.data(), uint32_t(count * 2));
    EXPECT_EQ(got, count * 2);
    return data;
}

inline std::vector<float> Capture(uint32_t frames) {
    std::vector<float> out(size_t(frames) * 2);
    // Cut to the frames really captured, which may be fewer than asked for.
    out.resize(size_t(QuibNull_TakeCapture(out.data(), frames)) * 2);
    return out;
}

// The bounds index single values, not frames; an empty range gives 0.
inline float Peak(const std::vector<float>& samples, size_t from, size_t to) {
    float peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

class AudioLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr))
            << QuibAudio_LastError();
        ASSERT_TRUE(QuibNull_SetManualClock(1));
    }
    void TearDown() override { EXPECT_TRUE(BASS_Free()); }
};

// Position and length start out different, so comparing them fails if the callback never ran.
struct EndRecord {
    std::atomic<int> calls{0};
    std::atomic<uint32_t> activeInside{99};
    std::atomic<uint64_t> positionInside{0};
    std::atomic<uint64_t> lengthInside{1};
};

inline void RecordEnd(QuibSyncHandle, QuibHandle channel, uint32_t, void* user) {
    auto* r = static_cast<EndRecord*>(user);
    r->activeInside = BASS_ChannelIsActive(channel);
    r->positionInside = BASS_ChannelGetPosition(channel, QUIB_POS_BYTE);
    r->lengthInside = BASS_ChannelGetLength(channel, QUIB_POS_BYTE);
    // Counted last, so whoever sees the new count also sees the values stored before it.
    ++r->calls;
}

// Truncating keeps the first `from` bytes and ignores `count`; otherwise up to `count` bytes are
// overwritten, stopping at the end of the file. The pattern depends on the offset alone, so each
// run gets the same damage: byte 0 becomes 0x5A, byte 1 0xB5.
inline std::string DamagedCopy(const std::string& name, size_t from, size_t count, bool truncate) {
    std::ifstream in(MediaPath(name), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (truncate) {
        bytes.resize(from);
    } else {
        for (size_t i = from; i < std::min(bytes.size(), from + count); ++i)
            bytes[i] = char((i * 7919) ^ 0x5A);
    }
    const std::string path = ::testing::TempDir() + "damaged-" + std::to_string(from) + name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

inline std::string WriteWav(const std::string& name, uint16_t channels, uint32_t rate,
                            uint32_t frames) {
    const uint32_t data = frames * channels * 2;
    auto le = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char(v >> (8 * i));
    };
    std::string w = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    le(w, 36 + data, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    // Format 1 is plain PCM.
    le(w, 1, 2);
    le(w, channels, 2);
    le(w, rate, 4);
    le(w, rate * channels * 2, 4);
    le(w, channels * 2, 2);
    le(w, 16, 2);
    w += "data";
    le(w, data, 4);
    w.append(data, '\0');
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << w;
    return path;
}

} // namespace audiotest
