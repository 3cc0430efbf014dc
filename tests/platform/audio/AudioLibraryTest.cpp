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

namespace {

const std::string kMedia = QUIB_BINARY_DIR "/test-media/";

std::string MediaPath(const std::string& name) {
    return kMedia + name;
}

QuibHandle Open(const std::string& name) {
    return BASS_StreamCreateFile(0, MediaPath(name).c_str(), 0, 0, 0);
}

uint32_t BytesPerFrame(QuibHandle h) {
    QuibChannelInfo info{};
    BASS_ChannelGetInfo(h, &info);
    return info.chans * 2;
}

uint64_t PositionFrames(QuibHandle h) {
    return BASS_ChannelGetPosition(h, QUIB_POS_BYTE) / BytesPerFrame(h);
}

// Renders until the stream is no longer active (at most `limit` frames).
uint64_t RenderToEnd(QuibHandle h, uint64_t limit = 10 * 44100) {
    uint64_t rendered = 0;
    while (BASS_ChannelIsActive(h) == QUIB_ACTIVE_PLAYING && rendered < limit)
        rendered += QuibNull_Render(1000);
    return rendered;
}

std::vector<int16_t> Samples(QuibHandle h, size_t count) {
    std::vector<int16_t> data(count);
    const uint32_t got = BASS_ChannelGetData(h, data.data(), uint32_t(count * 2));
    EXPECT_EQ(got, count * 2);
    return data;
}

std::vector<float> Capture(uint32_t frames) {
    std::vector<float> out(size_t(frames) * 2);
    out.resize(size_t(QuibNull_TakeCapture(out.data(), frames)) * 2);
    return out;
}

float Peak(const std::vector<float>& samples, size_t from, size_t to) {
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

TEST(AudioDevice, EnvironmentNamesTheDeviceBeforeInit) {
    // CTest runs every test with QUIB_AUDIO_DEVICE=0.
    setenv("QUIB_AUDIO_DEVICE", "0", 1);
    EXPECT_EQ(BASS_GetDevice(), 0);
    unsetenv("QUIB_AUDIO_DEVICE");
    EXPECT_EQ(BASS_GetDevice(), -1);
    EXPECT_EQ(BASS_GetVolume(), -1.0f);
    EXPECT_EQ(BASS_Start(), 0);
    EXPECT_EQ(BASS_StreamCreateFile(0, MediaPath("tone-440-2s.wav").c_str(), 0, 0, 0), 0u);
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_Init(0, 44100, 0, nullptr, nullptr), 0) << "a second init fails";
    EXPECT_TRUE(BASS_Start());
    EXPECT_TRUE(BassVideo_Init());
    EXPECT_EQ(BASS_GetVolume(), 1.0f);
    EXPECT_TRUE(BASS_Free());
    EXPECT_EQ(BASS_Free(), 0);
}

TEST(AudioDevice, SdlOutputPlaysOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(BASS_Init(QUIB_DEVICE_DEFAULT, 44100, 0, nullptr, nullptr))
        << QuibAudio_LastError();
    const QuibHandle h = Open("tone-440-2s.wav");
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(h, 0));
    for (int i = 0; i < 200 && BASS_ChannelGetPosition(h, QUIB_POS_BYTE) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(BASS_ChannelGetPosition(h, QUIB_POS_BYTE), 0u);
    EXPECT_TRUE(BASS_StreamFree(h)) << "freeing a playing stream";
    EXPECT_TRUE(BASS_Free());
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDevice, MissingRealDeviceFailsWithAReason) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(BASS_Init(99, 44100, 0, nullptr, nullptr), 0);
    EXPECT_NE(std::string(QuibAudio_LastError()).find("device 99"), std::string::npos)
        << QuibAudio_LastError();
    unsetenv("SDL_AUDIODRIVER");
}

struct OpenerCase {
    const char* file;
    QuibHandle (*opener)(QuibBool, const void*, QuibBytes, QuibBytes, uint32_t);
    const char* openerName;
    bool accepted;
};

TEST_F(AudioLibrary, EachOpenerTakesOnlyItsFormats) {
    const OpenerCase cases[] = {
        {"tone-440-2s.mp3", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.ogg", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.wav", BASS_StreamCreateFile, "core", true},
        {"tone-440-1s-48k.flac", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.avi", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.wma", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.m4a", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.flv", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.mpg", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.wmv", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.mp2", BASS_StreamCreateFile, "core", true},
        {"not-audio.mp3", BASS_StreamCreateFile, "core", false},
        {"video-only.mp4", BASS_StreamCreateFile, "core", false},
        {"tone-440-2s.aac", BASS_AAC_StreamCreateFile, "aac", true},
        {"tone-440-2s.m4a", BASS_AAC_StreamCreateFile, "aac", false},
        {"tone-440-2s.mp3", BASS_AAC_StreamCreateFile, "aac", false},
        {"tone-440-2s.m4a", BASS_MP4_StreamCreateFile, "mp4", true},
        {"tone-440-2s.mp4", BASS_MP4_StreamCreateFile, "mp4", true},
        {"tone-440-2s.aac", BASS_MP4_StreamCreateFile, "mp4", false},
        {"tone-440-2s.avi", BASS_MP4_StreamCreateFile, "mp4", false},
        {"tone-440-2s.wma", BASS_WMA_StreamCreateFile, "wma", true},
        {"tone-440-2s.wmv", BASS_WMA_StreamCreateFile, "wma", true},
        {"tone-440-2s.flv", BASS_WMA_StreamCreateFile, "wma", false},
        {"tone-440-2s.mp3", BASS_WMA_StreamCreateFile, "wma", false},
        {"tone-440-2s.m4a", BASS_WMA_StreamCreateFile, "wma", false},
    };
    for (const OpenerCase& c : cases) {
        const QuibHandle h = c.opener(0, MediaPath(c.file).c_str(), 0, 0, 0);
        EXPECT_EQ(h != 0, c.accepted)
            << c.openerName << " opener on " << c.file << ": " << QuibAudio_LastError();
        if (h) {
            EXPECT_TRUE(BASS_StreamFree(h));
        }
    }
}

TEST_F(AudioLibrary, OpenersRefuseWhatIsNotAWholeLocalFile) {
    const std::string wav = MediaPath("tone-440-2s.wav");
    EXPECT_EQ(BASS_StreamCreateFile(1, wav.c_str(), 0, 0, 0), 0u) << "memory";
    EXPECT_EQ(BASS_StreamCreateFile(0, wav.c_str(), 44, 0, 0), 0u) << "offset";
    EXPECT_EQ(BASS_StreamCreateFile(0, (kMedia + "missing.mp3").c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(BASS_StreamCreateFile(0, kMedia.c_str(), 0, 0, 0), 0u) << "a folder";
    EXPECT_EQ(BASS_StreamCreateFile(0, "http://127.0.0.1:9/a.mp3", 0, 0, 0), 0u);

    // A named pipe would block an open without end.
    const std::string fifo = ::testing::TempDir() + "quib-audio-fifo.mp3";
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(BASS_StreamCreateFile(0, fifo.c_str(), 0, 0, 0), 0u);
    ::unlink(fifo.c_str());
}

TEST_F(AudioLibrary, PlaylistLikeFilesThatNameOtherFilesAreRefused) {
    const std::string dir = ::testing::TempDir();
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        {"quib-list.ffconcat",
         "ffconcat version 1.0\nfile '" + MediaPath("tone-440-2s.wav") + "'\n"},
        {"quib-list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n" +
                               MediaPath("tone-440-2s.aac") + "\n#EXT-X-ENDLIST\n"},
    };
    for (const auto& f : files) {
        const std::string path = dir + f.name;
        std::ofstream(path) << f.text;
        EXPECT_EQ(BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0), 0u) << f.name;
        ::unlink(path.c_str());
    }
}

// A subtitle index opens the picture file beside it: a FIFO in its place
// shows whether the library ever opens it (it would wait there for a writer).
TEST_F(AudioLibrary, IndexFilesDoNotOpenTheFileBesideThem) {
    const std::string base = ::testing::TempDir() + "quib-subs-" + std::to_string(::getpid());
    std::ofstream(base + ".idx") << "# VobSub index file, v7 (do not modify this line!)\n"
                                    "size: 720x480\nid: en, index: 0\n"
                                    "timestamp: 00:00:00:000, filepos: 000000000\n";
    ASSERT_EQ(::mkfifo((base + ".sub").c_str(), 0600), 0);
    auto opened = std::async(std::launch::async, [&] {
        return BASS_StreamCreateFile(0, (base + ".idx").c_str(), 0, 0, 0);
    });
    bool readerSeen = false;
    while (opened.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        // Succeeds only while someone holds the FIFO open for reading; closing
        // it again lets that reader go on.
        const int fd = ::open((base + ".sub").c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            readerSeen = true;
            ::close(fd);
        }
    }
    EXPECT_FALSE(readerSeen);
    EXPECT_EQ(opened.get(), 0u);
    ::unlink((base + ".idx").c_str());
    ::unlink((base + ".sub").c_str());
}

struct InfoCase {
    const char* file;
    uint32_t rate;
    uint32_t chans;
    uint32_t ctype;
    const char* codec;
    uint64_t lengthFrames; // from the headers
    uint64_t tolerance;
    bool estimated = false; // from the bit rate
};

TEST_F(AudioLibrary, ChannelInfoAndLengthComeFromTheHeaders) {
    const InfoCase cases[] = {
        {"tone-440-2s.wav", 44100, 2, QUIB_CTYPE_PCM, "PCM", 88200, 0},
        {"tone-440-1s-mono-22050.wav", 22050, 1, QUIB_CTYPE_PCM, "PCM", 22050, 0},
        {"tone-440-1s-48k.flac", 48000, 2, QUIB_CTYPE_FLAC, "FLAC", 48000, 0},
        // Info header with the encoder's delay and padding: the gapless length.
        {"tone-440-2s.mp3", 44100, 2, QUIB_CTYPE_MP3, "MP3", 88200, 0},
        {"chirp-2s-vbr.mp3", 44100, 2, QUIB_CTYPE_MP3, "MP3", 88200, 0},
        // No header: 78 frames x 1152 - 529.
        {"tone-440-2s-noxing.mp3", 44100, 2, QUIB_CTYPE_MP3, "MP3", 78 * 1152 - 529, 0},
        {"tone-440-2s.ogg", 44100, 2, QUIB_CTYPE_VORBIS, "Vorbis", 88200, 0},
        {"tone-440-2s.m4a", 44100, 2, QUIB_CTYPE_AAC, "AAC", 88200, 0},
        {"tone-440-2s.wma", 44100, 2, QUIB_CTYPE_WMA, "WMA", 88200, 2500},
        {"tone-440-2s.aac", 44100, 2, QUIB_CTYPE_AAC, "AAC", 88200, 3000, true},
        {"tone-440-2s.avi", 44100, 2, QUIB_CTYPE_MP3, "MP3", 88200, 3000},
        // Layer II has no 529-frame delay to drop.
        {"tone-440-2s.mp2", 44100, 2, QUIB_CTYPE_MP2, "MP2", 77 * 1152, 0},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QuibHandle h = Open(c.file);
        ASSERT_NE(h, 0u) << QuibAudio_LastError();
        QuibChannelInfo info{};
        ASSERT_TRUE(BASS_ChannelGetInfo(h, &info));
        EXPECT_EQ(info.freq, c.rate);
        EXPECT_EQ(info.chans, c.chans);
        EXPECT_EQ(info.ctype, c.ctype);
        std::array<char, 4> cut{};
        EXPECT_EQ(QuibAudio_ChannelGetCodecName(h, cut.data(), cut.size()), std::strlen(c.codec));
        EXPECT_EQ(std::string(cut.data()), std::string(c.codec).substr(0, 3));
        std::array<char, 32> codec{};
        QuibAudio_ChannelGetCodecName(h, codec.data(), codec.size());
        EXPECT_STREQ(codec.data(), c.codec);
        EXPECT_EQ((info.flags & QUIB_INFO_LENGTH_ESTIMATED) != 0, c.estimated);
        const QuibBytes length = BASS_ChannelGetLength(h, QUIB_POS_BYTE);
        EXPECT_EQ(length % (c.chans * 2), 0u);
        EXPECT_NEAR(double(length / (c.chans * 2)), double(c.lengthFrames), double(c.tolerance));
        EXPECT_DOUBLE_EQ(BASS_ChannelBytes2Seconds(h, int64_t(c.rate) * c.chans * 2 * 3), 3.0);
        struct stat st {};
        ::stat(MediaPath(c.file).c_str(), &st);
        EXPECT_EQ(BASS_StreamGetFilePosition(h, QUIB_FILEPOS_END), QuibBytes(st.st_size));
        EXPECT_EQ(BASS_ChannelGetPosition(h, QUIB_POS_BYTE), 0u);
        EXPECT_TRUE(BASS_StreamFree(h));
    }
}

TEST_F(AudioLibrary, UnknownHandlesAndModesFail) {
    EXPECT_EQ(BASS_ChannelIsActive(0), QUIB_ACTIVE_STOPPED);
    EXPECT_EQ(BASS_ChannelPlay(12345, 0), 0);
    EXPECT_EQ(BASS_StreamFree(12345), 0);
    EXPECT_EQ(QuibAudio_ChannelGetCodecName(12345, nullptr, 0), 0u);
    EXPECT_EQ(BASS_ChannelGetPosition(12345, QUIB_POS_BYTE), QUIB_BYTES_ERROR);
    EXPECT_LT(BASS_ChannelBytes2Seconds(12345, 100), 0.0);
    const QuibHandle h = Open("tone-440-2s.wav");
    ASSERT_NE(h, 0u);
    EXPECT_EQ(BASS_ChannelGetPosition(h, 1), QUIB_BYTES_ERROR);
    EXPECT_EQ(BASS_StreamGetFilePosition(h, 0), QUIB_BYTES_ERROR);
    EXPECT_EQ(BASS_ChannelSetAttribute(h, QUIB_ATTRIB_VOL, -0.5f), 0) << "negative volume";
    EXPECT_EQ(BASS_ChannelSetAttribute(h, 1, 0.5f), 0);
    EXPECT_EQ(BASS_SetVolume(1.5f), 0);
    EXPECT_EQ(BASS_ChannelSetPosition(h, 88201 * 4, QUIB_POS_BYTE), 0) << "beyond the end";
    EXPECT_EQ(BASS_ChannelGetLevel(h), QUIB_DWORD_ERROR) << "not playing";
    EXPECT_TRUE(BASS_StreamFree(h));
    EXPECT_EQ(BASS_StreamFree(h), 0) << "freed twice";
}

TEST_F(AudioLibrary, SeekingGivesTheSamplesOfAStraightDecode) {
    const char* files[] = {"chirp-2s.wav",    "chirp-2s-cbr.mp3", "chirp-2s-vbr.mp3",
                           "chirp-2s.ogg",    "chirp-2s.m4a",     "chirp-2s.wma",
                           "tone-440-2s.aac", "tone-440-2s.avi"};
    const uint64_t offsets[] = {12345, 61000};
    for (const char* file : files) {
        for (uint64_t offset : offsets) {
            SCOPED_TRACE(std::string(file) + " at frame " + std::to_string(offset));
            const QuibHandle straight = Open(file);
            ASSERT_NE(straight, 0u);
            ASSERT_TRUE(BASS_ChannelPlay(straight, 0));
            QuibNull_Render(uint32_t(offset));
            ASSERT_TRUE(BASS_ChannelStop(straight));
            ASSERT_EQ(PositionFrames(straight), offset);
            const std::vector<int16_t> expected = Samples(straight, 4096);

            const QuibHandle sought = Open(file);
            ASSERT_TRUE(BASS_ChannelSetPosition(sought, offset * 4, QUIB_POS_BYTE));
            EXPECT_EQ(PositionFrames(sought), offset) << "reported at once";
            EXPECT_EQ(Samples(sought, 4096), expected);
            BASS_StreamFree(straight);
            BASS_StreamFree(sought);
        }
    }
}

TEST_F(AudioLibrary, AtTheOutputRateTheMixIsTheDecodedSamplesExactly) {
    // Stereo and mono at 44 100 Hz skip the resampler; a 22 050 Hz file goes through it.
    for (const char* name : {"chirp-2s.wav", "sine-bin40-mono-1s.wav"}) {
        const QuibHandle h = Open(name);
        ASSERT_NE(h, 0u) << name;
        QuibChannelInfo info{};
        BASS_ChannelGetInfo(h, &info);
        ASSERT_EQ(info.freq, 44100u) << name;
        const std::vector<int16_t> decoded = Samples(h, size_t(4096) * info.chans);
        QuibNull_StartCapture(4096);
        ASSERT_TRUE(BASS_ChannelPlay(h, 0));
        QuibNull_Render(4096);
        const std::vector<float> mixed = Capture(4096);
        ASSERT_EQ(mixed.size(), 8192u) << name;
        for (size_t f = 0; f < 4096; ++f) {
            for (size_t side = 0; side < 2; ++side) {
                const int16_t sample = decoded[f * info.chans + (info.chans == 1 ? 0 : side)];
                ASSERT_EQ(mixed[f * 2 + side], float(sample) / 32768.0f)
                    << name << " frame " << f << " side " << side;
            }
        }
        EXPECT_TRUE(BASS_StreamFree(h));
    }
}

TEST_F(AudioLibrary, StopKeepsTheHeardPositionAndPlayResumesThere) {
    const QuibHandle h = Open("chirp-2s.wav");
    ASSERT_NE(h, 0u);
    QuibNull_SetLatency(2000);
    ASSERT_TRUE(BASS_ChannelPlay(h, 0));
    EXPECT_EQ(BASS_ChannelIsActive(h), QUIB_ACTIVE_PLAYING);
    QuibNull_Render(10000);
    EXPECT_EQ(PositionFrames(h), 8000u) << "mixed less what the device still holds";
    ASSERT_TRUE(BASS_ChannelStop(h));
    EXPECT_EQ(BASS_ChannelIsActive(h), QUIB_ACTIVE_STOPPED);
    QuibNull_Render(5000);
    EXPECT_EQ(PositionFrames(h), 8000u);
    const std::vector<int16_t> atStop = Samples(h, 64);

    QuibNull_SetLatency(0);
    QuibNull_StartCapture(64);
    ASSERT_TRUE(BASS_ChannelPlay(h, 0));
    QuibNull_Render(5000);
    EXPECT_EQ(PositionFrames(h), 13000u);
    const std::vector<float> resumed = Capture(32);
    ASSERT_EQ(resumed.size(), 64u);
    for (size_t i = 0; i < resumed.size(); ++i)
        EXPECT_NEAR(resumed[i], atStop[i] / 32768.0f, 1e-6f) << "sample " << i;
    EXPECT_TRUE(BASS_StreamFree(h));
}

struct EndRecord {
    std::atomic<int> calls{0};
    std::atomic<uint32_t> activeInside{99};
    std::atomic<uint64_t> positionInside{0};
    std::atomic<uint64_t> lengthInside{1};
};

void RecordEnd(QuibSyncHandle, QuibHandle channel, uint32_t, void* user) {
    auto* r = static_cast<EndRecord*>(user);
    r->activeInside = BASS_ChannelIsActive(channel);
    r->positionInside = BASS_ChannelGetPosition(channel, QUIB_POS_BYTE);
    r->lengthInside = BASS_ChannelGetLength(channel, QUIB_POS_BYTE);
    ++r->calls;
}

TEST_F(AudioLibrary, EndCallbackRunsOnceWithPositionAtTheExactLength) {
    // Header lengths that are estimates become exact at the end.
    const char* files[] = {"tone-440-2s.wav",           "tone-440-2s.mp3", "tone-440-2s-noxing.mp3",
                           "tone-440-2s.wma",           "tone-440-2s.aac", "tone-440-1s-48k.flac",
                           "tone-440-1s-mono-22050.wav"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        EndRecord record;
        const QuibHandle h = Open(file);
        ASSERT_NE(h, 0u);
        ASSERT_NE(BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, RecordEnd, &record), 0u);
        ASSERT_TRUE(BASS_ChannelPlay(h, 0));
        RenderToEnd(h);
        QuibNull_Render(1000);
        ASSERT_TRUE(QuibNull_WaitSyncs());
        EXPECT_EQ(record.calls, 1);
        EXPECT_EQ(record.activeInside, QUIB_ACTIVE_STOPPED);
        EXPECT_EQ(record.positionInside, record.lengthInside);
        EXPECT_EQ(BASS_ChannelGetPosition(h, QUIB_POS_BYTE), BASS_ChannelGetLength(h, 0));

        // Played to its end, it starts again from 0 and ends again.
        ASSERT_TRUE(BASS_ChannelPlay(h, 0));
        EXPECT_LT(PositionFrames(h), 2000u);
        RenderToEnd(h);
        ASSERT_TRUE(QuibNull_WaitSyncs());
        EXPECT_EQ(record.calls, 2);
        EXPECT_TRUE(BASS_StreamFree(h));
    }
}

TEST_F(AudioLibrary, EndIsReportedOnlyOnceTheDeviceHasPlayedIt) {
    EndRecord record;
    const QuibHandle h = Open("tone-440-1s-mono-22050.wav");
    BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, RecordEnd, &record);
    QuibNull_SetLatency(4410);
    ASSERT_TRUE(BASS_ChannelPlay(h, 0));
    QuibNull_Render(44100 + 2000); // all mixed, the last 100 ms still in the device
    QuibNull_WaitSyncs();
    EXPECT_EQ(record.calls, 0);
    EXPECT_EQ(BASS_ChannelIsActive(h), QUIB_ACTIVE_PLAYING);
    EXPECT_LT(PositionFrames(h), 22050u);
    QuibNull_Render(4000);
    QuibNull_WaitSyncs();
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(PositionFrames(h), 22050u);
    BASS_StreamFree(h);
}

TEST_F(AudioLibrary, StopAndFreeDoNotCallTheEndCallback) {
    EndRecord record;
    const QuibHandle h = Open("tone-440-2s.wav");
    BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, RecordEnd, &record);
    BASS_ChannelPlay(h, 0);
    QuibNull_Render(44100);
    BASS_ChannelStop(h);
    QuibNull_Render(88200);
    QuibNull_WaitSyncs();
    EXPECT_EQ(record.calls, 0);
    BASS_ChannelPlay(h, 0);
    QuibNull_Render(20000);
    EXPECT_TRUE(BASS_StreamFree(h));
    QuibNull_Render(88200);
    QuibNull_WaitSyncs();
    EXPECT_EQ(record.calls, 0);
}

struct SlowEnd {
    std::atomic<bool> entered{false};
    std::atomic<bool> left{false};
};

void SlowEndCallback(QuibSyncHandle, QuibHandle, uint32_t, void* user) {
    auto* r = static_cast<SlowEnd*>(user);
    r->entered = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    r->left = true;
}

// The caller may free what the user value points to once the stream is freed.
TEST_F(AudioLibrary, FreeWaitsForAnEndCallbackThatRuns) {
    SlowEnd record;
    const QuibHandle h = Open("tone-440-1s-mono-22050.wav");
    BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, SlowEndCallback, &record);
    BASS_ChannelPlay(h, 0);
    RenderToEnd(h);
    while (!record.entered)
        std::this_thread::yield();
    EXPECT_TRUE(BASS_StreamFree(h));
    EXPECT_TRUE(record.left);
}

TEST_F(AudioLibrary, StreamEndingWhileFadingStillReportsItsEnd) {
    EndRecord record;
    const QuibHandle fading = Open("tone-440-1s-mono-22050.wav");
    const QuibHandle next = Open("tone-440-2s.wav");
    BASS_ChannelSetSync(fading, QUIB_SYNC_END, 0, RecordEnd, &record);
    BASS_ChannelPlay(fading, 0);
    QuibNull_Render(30000);
    BASS_ChannelPlay(next, 0);
    for (int level = 98; level > 60; level -= 2) {
        BASS_ChannelSetAttribute(fading, QUIB_ATTRIB_VOL, level / 100.0f);
        QuibNull_Render(882);
    }
    QuibNull_WaitSyncs();
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(BASS_ChannelIsActive(next), QUIB_ACTIVE_PLAYING);
    BASS_StreamFree(fading);
    BASS_StreamFree(next);
}

int g_freeingCalls = 0;
int g_libraryFreed = 0;
void FreeFromCallback(QuibSyncHandle, QuibHandle channel, uint32_t, void*) {
    g_freeingCalls += BASS_StreamFree(channel) ? 1 : 0;
    g_libraryFreed += BASS_Free() ? 1 : 0; // refused here: it would wait for this thread
}

TEST_F(AudioLibrary, EndCallbackMayCallTheLibrary) {
    g_freeingCalls = 0;
    g_libraryFreed = 0;
    const QuibHandle h = Open("tone-440-1s-mono-22050.wav");
    BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, FreeFromCallback, nullptr);
    BASS_ChannelPlay(h, 0);
    QuibNull_Render(50000);
    QuibNull_WaitSyncs();
    EXPECT_EQ(g_freeingCalls, 1);
    EXPECT_EQ(g_libraryFreed, 0);
    EXPECT_EQ(BASS_ChannelIsActive(h), QUIB_ACTIVE_STOPPED);
}

TEST_F(AudioLibrary, StreamsFreedWhilePlayingOnTheRealTimeClock) {
    QuibNull_SetManualClock(0);
    for (int i = 0; i < 20; ++i) {
        const QuibHandle a = Open("chirp-2s-vbr.mp3");
        const QuibHandle b = Open("chirp-2s.ogg");
        ASSERT_TRUE(a && b);
        BASS_ChannelPlay(a, 0);
        BASS_ChannelPlay(b, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 4 * 5));
        float spectrum[512];
        BASS_ChannelGetData(a, spectrum, QUIB_DATA_FFT1024);
        EXPECT_TRUE(BASS_StreamFree(a));
        BASS_ChannelSetPosition(b, 40000, QUIB_POS_BYTE);
        EXPECT_TRUE(BASS_StreamFree(b));
    }
    const QuibHandle left = Open("tone-440-2s.wav");
    BASS_ChannelPlay(left, 0); // BASS_Free releases what is still playing
}

TEST_F(AudioLibrary, LevelIsThePeakOfEachChannel) {
    const QuibHandle stereo = Open("sine-bin40-1s.wav"); // left full scale, right half
    const QuibHandle mono = Open("sine-bin40-mono-1s.wav");
    BASS_ChannelPlay(stereo, 0);
    BASS_ChannelPlay(mono, 0);
    BASS_ChannelSetAttribute(stereo, QUIB_ATTRIB_VOL, 0.1f); // levels come before volume
    QuibNull_Render(4410);
    const uint32_t s = BASS_ChannelGetLevel(stereo);
    EXPECT_NEAR(double(s & 0xFFFF), 32767, 2);
    EXPECT_NEAR(double(s >> 16), 16384, 2);
    const uint32_t m = BASS_ChannelGetLevel(mono);
    EXPECT_EQ(m & 0xFFFF, m >> 16);
    EXPECT_NEAR(double(m & 0xFFFF), 32767, 2);
    BASS_StreamFree(stereo);
    BASS_StreamFree(mono);
}

TEST_F(AudioLibrary, FftOfASineOnABinPeaksThere) {
    const struct {
        const char* file;
        float peak; // (left + right) / 2
    } cases[] = {{"sine-bin40-mono-1s.wav", 1.0f}, {"sine-bin40-1s.wav", 0.75f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QuibHandle h = Open(c.file);
        BASS_ChannelPlay(h, 0);
        QuibNull_Render(3000);
        float spectrum[512];
        ASSERT_EQ(BASS_ChannelGetData(h, spectrum, QUIB_DATA_FFT1024), 2048u);
        EXPECT_EQ(std::max_element(spectrum, spectrum + 512) - spectrum, 40);
        EXPECT_NEAR(spectrum[40], c.peak, 0.002f);
        EXPECT_NEAR(spectrum[39], c.peak / 2, 0.002f) << "the Hann window's side bins";
        EXPECT_LT(spectrum[45], 0.001f);
        EXPECT_LT(spectrum[0], 0.001f);
        BASS_StreamFree(h);
    }
}

TEST_F(AudioLibrary, SampleDataStartsAtTheHeardPosition) {
    const QuibHandle h = Open("chirp-2s.wav");
    QuibNull_SetLatency(1000);
    BASS_ChannelPlay(h, 0);
    QuibNull_Render(6000);
    const std::vector<int16_t> heard = Samples(h, 2048 / 2);
    BASS_ChannelStop(h);
    const QuibHandle ref = Open("chirp-2s.wav");
    BASS_ChannelSetPosition(ref, 5000 * 4, QUIB_POS_BYTE);
    EXPECT_EQ(heard, Samples(ref, 2048 / 2));
    std::vector<int16_t> odd(3, 7);
    EXPECT_EQ(BASS_ChannelGetData(ref, odd.data(), 5), 4u) << "whole samples only";
    BASS_StreamFree(h);
    BASS_StreamFree(ref);
}

TEST_F(AudioLibrary, VolumeAndMasterVolumeScaleTheMix) {
    const QuibHandle h = Open("sine-bin40-mono-1s.wav");
    BASS_ChannelPlay(h, 0);
    QuibNull_Render(2000);
    QuibNull_StartCapture(10000);
    QuibNull_Render(2000);
    EXPECT_NEAR(Peak(Capture(2000), 0, 4000), 1.0f, 0.001f);

    ASSERT_TRUE(BASS_ChannelSetAttribute(h, QUIB_ATTRIB_VOL, 0.5f));
    float volume = 0;
    ASSERT_TRUE(BASS_ChannelGetAttribute(h, QUIB_ATTRIB_VOL, &volume));
    EXPECT_EQ(volume, 0.5f);
    ASSERT_TRUE(BASS_SetVolume(0.5f));
    EXPECT_EQ(BASS_GetVolume(), 0.5f);
    QuibNull_Render(2000);
    const std::vector<float> ramped = Capture(2000);
    // Both ramp over 10 ms (441 frames) and then hold: 0.5 x 0.5.
    EXPECT_GT(Peak(ramped, 0, 40), 0.9f);
    EXPECT_NEAR(Peak(ramped, 2 * 441, 4000), 0.25f, 0.001f);

    ASSERT_TRUE(BASS_ChannelSetAttribute(h, QUIB_ATTRIB_VOL, 2.0f)); // above 1 amplifies
    BASS_SetVolume(1.0f);
    QuibNull_Render(2000);
    EXPECT_NEAR(Peak(Capture(2000), 2 * 441, 4000), 2.0f, 0.002f);

    ASSERT_TRUE(BASS_ChannelSetAttribute(h, QUIB_ATTRIB_VOL, 0.0f));
    QuibNull_Render(2000);
    const std::vector<float> muted = Capture(2000);
    EXPECT_EQ(Peak(muted, 2 * 441, 4000), 0.0f);
    BASS_StreamFree(h);
}

TEST_F(AudioLibrary, VolumeRampHasNoStep) {
    // The peaks of successive periods of a full-scale sine trace the ramp.
    const QuibHandle h = Open("sine-bin40-mono-1s.wav");
    BASS_ChannelPlay(h, 0);
    QuibNull_Render(1000);
    QuibNull_StartCapture(1000);
    BASS_ChannelSetAttribute(h, QUIB_ATTRIB_VOL, 0.0f);
    QuibNull_Render(1000);
    const std::vector<float> out = Capture(1000);
    // Over each period of the sine (25.6 frames) the peak falls by ~1/17.
    float previous = 1.01f;
    for (size_t period = 0; period + 1 < 441 / 26; ++period) {
        const float peak = Peak(out, period * 52, period * 52 + 52);
        EXPECT_LT(peak, previous);
        EXPECT_GT(peak, previous - 0.12f) << "period " << period;
        previous = peak;
    }
    EXPECT_EQ(Peak(out, 2 * 441, 2000), 0.0f);
    BASS_StreamFree(h);
}

TEST_F(AudioLibrary, MonoPlaysOnBothSidesAndOtherRatesAreResampled) {
    const QuibHandle h = Open("tone-440-1s-mono-22050.wav");
    BASS_ChannelPlay(h, 0);
    QuibNull_StartCapture(44100);
    QuibNull_Render(44100 + 4000);
    const std::vector<float> out = Capture(44100);
    EXPECT_EQ(PositionFrames(h), 22050u);
    size_t sounding = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        EXPECT_EQ(out[i], out[i + 1]);
        sounding += out[i] != 0.0f;
    }
    EXPECT_NEAR(double(sounding), 44100.0, 200.0) << "one second at the output rate";
    EXPECT_NEAR(Peak(out, 0, out.size()), 0.125f, 0.01f) << "ffmpeg's sine is 1/8 scale";
    BASS_StreamFree(h);
}

TEST_F(AudioLibrary, SurroundIsDownMixedToBothSides) {
    const QuibHandle h = Open("tone-440-1s-6ch.wav");
    ASSERT_NE(h, 0u);
    QuibChannelInfo info{};
    BASS_ChannelGetInfo(h, &info);
    EXPECT_EQ(info.chans, 6u);
    BASS_ChannelPlay(h, 0);
    QuibNull_StartCapture(4000);
    QuibNull_Render(4000);
    const std::vector<float> out = Capture(4000);
    float left = 0, right = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        left = std::max(left, std::fabs(out[i]));
        right = std::max(right, std::fabs(out[i + 1]));
    }
    EXPECT_GT(left, 0.05f);
    EXPECT_NEAR(left, right, 1e-4f);
    EXPECT_LE(left, 1.0f);
    BASS_StreamFree(h);
}

TEST_F(AudioLibrary, SeekingInTheLastHeardFramesKeepsPlaying) {
    EndRecord record;
    const QuibHandle h = Open("tone-440-1s-mono-22050.wav");
    BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, RecordEnd, &record);
    QuibNull_SetLatency(4410);
    BASS_ChannelPlay(h, 0);
    QuibNull_Render(44100 + 2000); // mixed to the end, not yet heard
    ASSERT_TRUE(BASS_ChannelSetPosition(h, 10000 * 2, QUIB_POS_BYTE));
    EXPECT_EQ(BASS_ChannelIsActive(h), QUIB_ACTIVE_PLAYING);
    RenderToEnd(h);
    QuibNull_WaitSyncs();
    EXPECT_EQ(record.calls, 1) << "the end is reported once, after the seek";
    BASS_StreamFree(h);
}

std::string DamagedCopy(const std::string& name, size_t from, size_t count, bool truncate) {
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

// A 16-bit PCM WAV file with the given header fields and `frames` of silence.
std::string WriteWav(const std::string& name, uint16_t channels, uint32_t rate, uint32_t frames) {
    const uint32_t data = frames * channels * 2;
    auto le = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char(v >> (8 * i));
    };
    std::string w = "RIFF";
    le(w, 36 + data, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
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

TEST_F(AudioLibrary, ChannelCountAndSampleRateAreCapped) {
    const struct {
        uint16_t channels;
        uint32_t rate;
        bool accepted;
    } cases[] = {{8, 44100, true},   {9, 44100, false}, {2, 384000, true},
                 {2, 400000, false}, {2, 7999, false},  {1, 8000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
        const std::string path = WriteWav("caps.wav", c.channels, c.rate, 4000);
        const QuibHandle h = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
        EXPECT_EQ(h != 0, c.accepted) << QuibAudio_LastError();
        if (h) {
            BASS_ChannelPlay(h, 0);
            QuibNull_Render(2000);
            BASS_StreamFree(h);
        }
        ::unlink(path.c_str());
    }
}

TEST_F(AudioLibrary, PathsAreFileNamesNotUrls) {
    // Relative names that FFmpeg would otherwise read as a protocol, and UTF-8.
    const std::string names[] = {"concat:odd|name?.wav", "Песня №1.wav"};
    char cwd[4096];
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    ASSERT_EQ(::chdir(::testing::TempDir().c_str()), 0);
    for (const std::string& name : names) {
        std::ifstream in(MediaPath("tone-440-2s.wav"), std::ios::binary);
        std::ofstream(name, std::ios::binary) << in.rdbuf();
        const QuibHandle h = BASS_StreamCreateFile(0, name.c_str(), 0, 0, 0);
        EXPECT_NE(h, 0u) << name << ": " << QuibAudio_LastError();
        BASS_StreamFree(h);
        ::unlink(name.c_str());
    }
    ASSERT_EQ(::chdir(cwd), 0);
}

TEST_F(AudioLibrary, DamagedFilesPlayToAnEndOrAreRefused) {
    const struct {
        const char* file;
        size_t from;
        size_t count;
        bool truncate;
    } cases[] = {
        {"tone-440-2s.mp3", 12000, 3000, false}, {"tone-440-2s.ogg", 4000, 2000, false},
        {"tone-440-2s.wma", 15000, 4000, false}, {"tone-440-2s.m4a", 16000, 4000, false},
        {"tone-440-2s.aac", 9000, 5000, false},  {"tone-440-2s.mp3", 20000, 0, true},
        {"tone-440-2s.m4a", 20000, 0, true},     {"tone-440-2s.wma", 300, 2000, false},
        {"tone-440-2s.mp3", 0, 600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " damaged at " + std::to_string(c.from));
        const std::string path = DamagedCopy(c.file, c.from, c.count, c.truncate);
        EndRecord record;
        const QuibHandle h = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
        if (h) {
            BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, RecordEnd, &record);
            BASS_ChannelPlay(h, 0);
            BASS_ChannelSetPosition(h, 30000 * 4, QUIB_POS_BYTE);
            RenderToEnd(h);
            QuibNull_Render(2000);
            QuibNull_WaitSyncs();
            EXPECT_EQ(record.calls, 1);
            EXPECT_EQ(BASS_ChannelIsActive(h), QUIB_ACTIVE_STOPPED);
            BASS_StreamFree(h);
        }
        ::unlink(path.c_str());
    }
}

// Its header declares sample tables of 650 MB in a 2 KB file: FFmpeg must be
// refused the allocation instead of being given it.
TEST_F(AudioLibrary, HeaderTablesOfAbsurdSizeAreNotAllocated) {
    const std::string path =
        QUIB_SOURCE_DIR "/tests/platform/audio/regressions/mp4-header-asks-650mb.m4a";
    EXPECT_EQ(BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0), 0u);
    EXPECT_NE(std::string(QuibAudio_LastError()).find("Cannot allocate memory"), std::string::npos)
        << QuibAudio_LastError();
}

// Files the fuzzer once crashed or hung the library with, each named after
// the fault; every one must now go through every opener and call.
TEST_F(AudioLibrary, FilesThatOnceBrokeTheLibraryAreHandled) {
    const std::filesystem::path folder = QUIB_SOURCE_DIR "/tests/platform/audio/regressions";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        quibaudiotest::ExerciseFile(entry.path().c_str());
        EXPECT_TRUE(QuibNull_WaitSyncs());
    }
    EXPECT_GT(files, 0);
}

} // namespace
