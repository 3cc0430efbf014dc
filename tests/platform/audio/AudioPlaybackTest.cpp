// Playing, stopping and seeking, and what the mix makes of volumes, rates and channels.
#include "tests/platform/audio/AudioLibraryFixture.h"

namespace {

using namespace audiotest;

// Opens each file twice: one handle plays `offset` frames and stops, the other seeks straight
// there, and both must then decode the same samples. A seek that lands one frame off, or that
// restarts a codec without the earlier data it depends on, shows as a difference.
TEST_F(AudioLibrary, SeekingGivesTheSamplesOfAStraightDecode) {
    const char* files[] = {"chirp-2s.wav",    "chirp-2s-cbr.mp3", "chirp-2s-vbr.mp3",
                           "chirp-2s.ogg",    "chirp-2s.m4a",     "chirp-2s.wma",
                           "tone-440-2s.aac", "tone-440-2s.avi"};
    // Neither offset is a multiple of 1152 or 1024, the frame sizes of MPEG-1 Layer III and
    // AAC-LC, so the seek has to end inside a coded frame: 12345 = 10 x 1152 + 825.
    const uint64_t offsets[] = {12345, 61000};
    for (const char* file : files) {
        for (uint64_t offset : offsets) {
            SCOPED_TRACE(std::string(file) + " at frame " + std::to_string(offset));
            const QuibHandle straight = Open(file);
            ASSERT_NE(straight, 0u);
            ASSERT_TRUE(BASS_ChannelPlay(straight, 0));
            QuibNull_Render(uint32_t(offset));
            ASSERT_TRUE(BASS_ChannelStop(straight));
            // The reference is only valid if the straight handle really stands at `offset` before
            // its samples are read.
            ASSERT_EQ(PositionFrames(straight), offset);
            const std::vector<int16_t> expected = Samples(straight, 4096);

            const QuibHandle sought = Open(file);
            // Four bytes a frame, for two 16-bit channels: frame 12345 is byte 49380.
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
    // Below full volume each sample is x / 32768 times the volume once the ramp is over.
    struct Case {
        const char* name;
        float volume;
    };
    const Case cases[] = {{"chirp-2s.wav", 1.0f},
                          {"sine-bin40-mono-1s.wav", 1.0f},
                          {"chirp-2s.wav", 0.3f},
                          {"sine-bin40-mono-1s.wav", 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at volume " + std::to_string(c.volume));
        const QuibHandle h = Open(c.name);
        ASSERT_NE(h, 0u);
        QuibChannelInfo info{};
        BASS_ChannelGetInfo(h, &info);
        ASSERT_EQ(info.freq, 44100u);
        // Read before playing, while the mix is later compared from decoded[0], so reading samples
        // must leave the position where playback will start. The count is in samples, not frames:
        // 4096 for mono, 8192 for stereo.
        const std::vector<int16_t> decoded = Samples(h, size_t(4096) * info.chans);
        ASSERT_TRUE(BASS_ChannelSetAttribute(h, QUIB_ATTRIB_VOL, c.volume));
        QuibNull_StartCapture(4096);
        ASSERT_TRUE(BASS_ChannelPlay(h, 0));
        QuibNull_Render(4096);
        const std::vector<float> mixed = Capture(4096);
        ASSERT_EQ(mixed.size(), 8192u);
        for (size_t f = 0; f < 4096; ++f) {
            for (size_t side = 0; side < 2; ++side) {
                // Mono has one sample a frame, shared by both sides: the right side of frame 5 is
                // decoded[5] in mono and decoded[11] in stereo.
                const int16_t sample = decoded[f * info.chans + (info.chans == 1 ? 0 : side)];
                // Compared without tolerance, so the order of operations matters: dividing a
                // 16-bit value by 32768 is exact in float, which leaves the product with the
                // volume as the only rounding.
                const float exact = float(sample) / 32768.0f * c.volume;
                if (f >= 441) {
                    ASSERT_EQ(mixed[f * 2 + side], exact) << "frame " << f << " side " << side;
                    continue;
                }
                // The ramp from full volume: between the sample at full and at the volume.
                const float full = float(sample) / 32768.0f;
                // A negative sample turns the two bounds round: -16384 at volume 0.3 gives full =
                // -0.5 and exact = -0.15. At volume 1 the bounds meet and the check is an
                // equality.
                ASSERT_LE(mixed[f * 2 + side], std::max(full, exact)) << "frame " << f;
                ASSERT_GE(mixed[f * 2 + side], std::min(full, exact)) << "frame " << f;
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
    // These start at the heard frame 8000, not at the 10000 already mixed, so resuming has to
    // produce the 2000 unheard frames again.
    const std::vector<int16_t> atStop = Samples(h, 64);

    // Without latency the reported position is the mixed one, hence 8000 + 5000 = 13000 below.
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

TEST_F(AudioLibrary, VolumeAndMasterVolumeScaleTheMix) {
    const QuibHandle h = Open("sine-bin40-mono-1s.wav");
    BASS_ChannelPlay(h, 0);
    QuibNull_Render(2000);
    // One capture serves the whole test: the four renders of 2000 frames that follow fit in its
    // 10000. Each Capture(2000) takes the frames of the render just before it, so a Render added
    // without its Capture would shift every later check.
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
    // Peak's bounds count interleaved values, so 2 * 441 skips the 441 ramp frames. The check
    // above covers 20 frames, where two straight ramps from 1 to 0.5 have only come down to about
    // 0.977 x 0.977 = 0.955.
    EXPECT_NEAR(Peak(ramped, 2 * 441, 4000), 0.25f, 0.001f);

    ASSERT_TRUE(BASS_ChannelSetAttribute(h, QUIB_ATTRIB_VOL, 2.0f)); // above 1 amplifies
    BASS_SetVolume(1.0f);
    QuibNull_Render(2000);
    // A peak of 2.0 also shows that the captured mix is not clipped at full scale.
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
    // Set after the capture starts and before the next render, so that the ramp begins at out[0].
    BASS_ChannelSetAttribute(h, QUIB_ATTRIB_VOL, 0.0f);
    QuibNull_Render(1000);
    const std::vector<float> out = Capture(1000);
    // Over each period of the sine (25.6 frames) the peak falls by ~1/17.
    float previous = 1.01f;
    // Each window is 52 values, or 26 frames, just over one period, so it contains a peak. 441 /
    // 26 is 16 in integers, which gives windows 0 to 14; the last ends at value 780, before the
    // ramp does at 882. A straight ramp loses 26 / 441 = 0.059 a window, about half the 0.12
    // allowed.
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
    // The position counts the file's own frames: one second is 22050 of them, although 48100
    // output frames were rendered.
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
    // 46100 frames rendered less 4410 of latency leaves 41690 heard, so 2410 of the file's 44100
    // output frames are still to come when the seek arrives.
    QuibNull_Render(44100 + 2000); // mixed to the end, not yet heard
    // Two bytes a frame here, as the file is 16-bit mono. The seek has to withdraw the end that
    // mixing already reached, or the sync would fire for it as well.
    ASSERT_TRUE(BASS_ChannelSetPosition(h, 10000 * 2, QUIB_POS_BYTE));
    EXPECT_EQ(BASS_ChannelIsActive(h), QUIB_ACTIVE_PLAYING);
    RenderToEnd(h);
    // The count is read only after the pending sync callbacks have run.
    QuibNull_WaitSyncs();
    EXPECT_EQ(record.calls, 1) << "the end is reported once, after the seek";
    BASS_StreamFree(h);
}

// A 16-bit PCM WAV file with the given header fields and `frames` of silence.

} // namespace
