// Audio CD tracks through libcdio's own code paths, on a BIN/CUE image the test writes.
#include "platform/audio/quibaudio.h"
#include "platform/audio/quibaudio_null.h"
#include "tests/platform/audio/CdImage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using quibtest::CdImage;
using quibtest::kSector;
using quibtest::kSectors;
using quibtest::Left;
using quibtest::Right;

// Atomic because the sync callback may run on another thread than the test that reads it.
std::atomic<int> ends{0};
void CountEnd(QuibSyncHandle, QuibHandle, uint32_t, void*) {
    ++ends;
}

// Runs each test on the null device with a manual clock, so audio advances only when a test
// renders it. The disc image is a member, so its files exist before SetUp and are deleted only
// after TearDown has released the device.
class CdAudio : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr));
        ASSERT_TRUE(QuibNull_SetManualClock(1));
        // The counter is global and would otherwise carry over from the test before.
        ends = 0;
    }
    void TearDown() override { EXPECT_TRUE(BASS_Free()); }

    // Renders `frames` and gives what was mixed as 16-bit values.
    static std::vector<int16_t> Play(uint32_t frames) {
        QuibNull_StartCapture(frames);
        // Renders whole blocks of 4410, so the channel can move further than the capture:
        // Play(1000) returns 1000 frames but advances the clock by 4410.
        for (uint32_t done = 0; done < frames; done += 4410)
            QuibNull_Render(4410);
        std::vector<float> mixed(size_t(frames) * 2);
        // Shrinks to the frames really delivered, so callers have to check the size before
        // indexing.
        mixed.resize(size_t(QuibNull_TakeCapture(mixed.data(), frames)) * 2);
        QuibNull_StartCapture(0);
        std::vector<int16_t> pcm;
        // Undoes the mixer's division by 32768. At full volume and the output rate this restores
        // each 16-bit sample exactly.
        for (float x : mixed)
            pcm.push_back(int16_t(std::lround(x * 32768.0f)));
        return pcm;
    }

    CdImage image_;
};

TEST_F(CdAudio, ListsTheAudioTracksWithTheirCdText) {
    std::vector<QuibCdTrack> tracks(8);
    ASSERT_EQ(QuibAudio_CdListTracks(image_.Cue().c_str(), tracks.data(), 8), 3u)
        << QuibAudio_LastError();
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(tracks[t].number, uint32_t(t + 1));
        // A sector holds 588 frames, so the tracks are 88200, 70560 and 44100 frames long.
        EXPECT_EQ(tracks[t].frames, kSectors[t] * kSector);
    }
    EXPECT_STREQ(tracks[0].title, "Первая");
    EXPECT_STREQ(tracks[0].performer, "Ансамбль");
    EXPECT_STREQ(tracks[1].title, "Second");
    EXPECT_STREQ(tracks[1].performer, "Café") << "ISO 8859-1 CD-Text";
    EXPECT_STREQ(tracks[2].title, "") << "no CD-Text for the third track";
    EXPECT_EQ(QuibAudio_CdListTracks(image_.Cue().c_str(), tracks.data(), 1), 3u)
        << "the count is the disc's, whatever fits";
}

TEST_F(CdAudio, ATrackPlaysBitExactToItsEndAndSeeksToAnyFrame) {
    const QuibHandle h = QuibAudio_StreamCreateCD(image_.Cue().c_str(), 2);
    ASSERT_NE(h, 0u) << QuibAudio_LastError();
    QuibChannelInfo info{};
    ASSERT_TRUE(BASS_ChannelGetInfo(h, &info));
    EXPECT_EQ(info.freq, 44100u);
    EXPECT_EQ(info.chans, 2u);
    EXPECT_EQ(info.origres, 16u);
    const uint32_t frames = kSectors[1] * kSector;
    EXPECT_EQ(BASS_ChannelGetLength(h, QUIB_POS_BYTE), uint64_t(frames) * 4);
    BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, &CountEnd, nullptr);

    // From a frame inside a sector, not on its edge.
    constexpr uint32_t kFrom = 30000 + 123;
    // Frame 30123 is 51 x 588 + 135, so the reader has to drop the first 135 frames of a sector.
    // In bytes it is 120492.
    ASSERT_TRUE(BASS_ChannelSetPosition(h, uint64_t(kFrom) * 4, QUIB_POS_BYTE));
    ASSERT_TRUE(BASS_ChannelPlay(h, 0));
    // The extra 4410 frames run past the track's end, which triggers the end sync and shows what
    // follows the last sample.
    const std::vector<int16_t> pcm = Play(frames - kFrom + 4410);
    ASSERT_GE(pcm.size(), size_t(frames - kFrom) * 2);
    int wrong = 0;
    for (uint32_t f = kFrom; f < frames; ++f) {
        const size_t at = size_t(f - kFrom) * 2;
        // Counts mismatches so that a shifted track gives one failure instead of thousands. Frame
        // 30123 should read left 30123 and right 2000 - 123 = 1877; the right side also tells the
        // tracks apart.
        wrong += pcm[at] != Left(f) || pcm[at + 1] != Right(2, f);
    }
    EXPECT_EQ(wrong, 0) << "every frame of track 2 from " << kFrom << ", in order";
    for (size_t at = size_t(frames - kFrom) * 2; at < pcm.size(); ++at)
        ASSERT_EQ(pcm[at], 0) << "nothing of track 3 follows";
    // The callback has to finish before `ends` is read.
    ASSERT_TRUE(QuibNull_WaitSyncs());
    EXPECT_EQ(ends, 1);
    // After the end the position rests at the full length, so the replay below needs the restart
    // flag to begin at frame 0.
    EXPECT_EQ(BASS_ChannelGetPosition(h, QUIB_POS_BYTE), BASS_ChannelGetLength(h, QUIB_POS_BYTE));

    ASSERT_TRUE(BASS_ChannelPlay(h, 1)) << "a replay starts at the track's first frame";
    const std::vector<int16_t> again = Play(1000);
    ASSERT_EQ(again.size(), 2000u);
    EXPECT_EQ(again[0], Left(0));
    EXPECT_EQ(again[1], Right(2, 0));
    // Value 1998 is the left side of frame 999, the last one captured.
    EXPECT_EQ(again[1998], Left(999));
    EXPECT_TRUE(BASS_StreamFree(h));
}

TEST_F(CdAudio, NoDriveNoDiscOrNoSuchTrackOpensNothing) {
    QuibCdTrack track{};
    for (const char* device : {"", "/nonexistent/cdrom", "/dev/null"}) {
        SCOPED_TRACE(device);
        EXPECT_EQ(QuibAudio_CdListTracks(device, &track, 1), 0u);
        EXPECT_STRNE(QuibAudio_LastError(), "");
        EXPECT_EQ(QuibAudio_StreamCreateCD(device, 1), 0u);
    }
    // The image is valid here, so only the track number can be refused: numbers run from 1 to 3,
    // and 0 and 4 lie just outside.
    for (uint32_t n : {0u, 4u, 99u})
        EXPECT_EQ(QuibAudio_StreamCreateCD(image_.Cue().c_str(), n), 0u) << n;
}

} // namespace
