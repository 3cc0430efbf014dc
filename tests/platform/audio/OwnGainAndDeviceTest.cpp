/*
 * Checks a stream's own gain and moving the output between devices, both through the library's
 * public calls. The gain test works on the null device with a manual clock: it renders a block of
 * frames, takes the captured samples and compares their peak with the product of tone, gain and
 * volume. The device test runs in real time on SDL's dummy driver, so it polls the play position
 * instead.
 */
#include "platform/audio/quibaudio.h"
#include "platform/audio/quibaudio_null.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kTone = QUIB_BINARY_DIR "/test-media/sine-1000-2s.wav";

// Highest absolute sample in frames from (inclusive) to to (exclusive). Samples are interleaved
// stereo, so frame n starts at index 2n; a range past the end is cut short, and an empty one gives
// 0.
float Peak(const std::vector<float>& v, size_t from, size_t to) {
    float peak = 0;
    for (size_t i = from * 2; i < std::min(to * 2, v.size()); ++i)
        peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

std::vector<float> Capture(uint32_t frames) {
    std::vector<float> out(size_t(frames) * 2);
    // Shrinks to the frames really delivered, so a short capture leaves no zero padding behind.
    out.resize(size_t(QuibNull_TakeCapture(out.data(), frames)) * 2);
    return out;
}

class OwnGain : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr));
        // With the manual clock, sound advances by the QuibNull_Render calls, so each block has a
        // known length.
        ASSERT_TRUE(QuibNull_SetManualClock(1));
    }
    void TearDown() override { EXPECT_TRUE(BASS_Free()); }
};

TEST_F(OwnGain, ScalesFromTheFirstFrameAndVolumeFadesRunOnTop) {
    const QuibHandle h = BASS_StreamCreateFile(0, kTone.c_str(), 0, 0, 0);
    ASSERT_TRUE(BASS_ChannelSetAttribute(h, QUIB_ATTRIB_GAIN, 0.5f));
    float value = 0;
    ASSERT_TRUE(BASS_ChannelGetAttribute(h, QUIB_ATTRIB_GAIN, &value));
    EXPECT_EQ(value, 0.5f);
    ASSERT_TRUE(BASS_ChannelGetAttribute(h, QUIB_ATTRIB_VOL, &value));
    EXPECT_EQ(value, 1.0f) << "the volume attribute stays the caller's";
    QuibNull_StartCapture(44100);
    BASS_ChannelPlay(h, 0);
    QuibNull_Render(2205);
    // The tone peaks at 0.25, so a gain of 0.5 gives 0.125.
    EXPECT_NEAR(Peak(Capture(2205), 0, 2205), 0.125f, 0.001f) << "no ramp from full level";
    // A fade of the volume to half goes from the stream's own level to half of it.
    BASS_ChannelSetAttribute(h, QUIB_ATTRIB_VOL, 0.5f);
    QuibNull_Render(2205);
    // Skips the first 441 frames (10 ms), where the fade still runs; then 0.25 * 0.5 * 0.5 =
    // 0.0625.
    EXPECT_NEAR(Peak(Capture(2205), 441, 2205), 0.0625f, 0.001f);
    // A later change ramps like the volume.
    BASS_ChannelSetAttribute(h, QUIB_ATTRIB_GAIN, 2.0f);
    QuibNull_Render(2205);
    const std::vector<float> raised = Capture(2205);
    // The first 40 frames cover almost a full 1000 Hz period (44.1 frames), so a jump straight to
    // 0.25 would show here.
    EXPECT_LT(Peak(raised, 0, 40), 0.1f);
    EXPECT_NEAR(Peak(raised, 441, 2205), 0.25f, 0.001f);
    for (float refused : {-0.1f, 16.5f, NAN})
        EXPECT_EQ(BASS_ChannelSetAttribute(h, QUIB_ATTRIB_GAIN, refused), 0) << refused;
    BASS_StreamFree(h);
}

TEST(OutputDevice, MovesWhileTheStreamPlaysOn) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(BASS_Init(QUIB_DEVICE_DEFAULT, 44100, 0, nullptr, nullptr))
        << QuibAudio_LastError();
    const uint32_t count = QuibAudio_DeviceCount();
    for (uint32_t n = 1; n <= count; ++n)
        EXPECT_NE(QuibAudio_DeviceName(n), nullptr);
    EXPECT_EQ(QuibAudio_DeviceName(count + 1), nullptr);
    const QuibHandle h = BASS_StreamCreateFile(0, kTone.c_str(), 0, 0, 0);
    ASSERT_TRUE(BASS_ChannelPlay(h, 0));
    // Polls for at most 400 * 5 ms = 2 s and returns the last position either way, so a stalled
    // stream fails the caller's comparison instead of hanging.
    auto waitForProgressBeyond = [h](QuibBytes position) {
        for (int i = 0; i < 400 && BASS_ChannelGetPosition(h, QUIB_POS_BYTE) <= position; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return BASS_ChannelGetPosition(h, QUIB_POS_BYTE);
    };
    const QuibBytes before = waitForProgressBeyond(0);
    ASSERT_GT(before, 0u);
    ASSERT_TRUE(QuibAudio_SetDevice(QUIB_DEVICE_DEFAULT)) << QuibAudio_LastError();
    EXPECT_EQ(BASS_ChannelIsActive(h), QUIB_ACTIVE_PLAYING);
    EXPECT_GE(BASS_ChannelGetPosition(h, QUIB_POS_BYTE), before) << "no step back to the start";
    EXPECT_GT(waitForProgressBeyond(before), before) << "plays on after the move";
    // Device numbers run from 1 to count, so count + 5 names none.
    EXPECT_EQ(QuibAudio_SetDevice(int(count) + 5), 0);
    EXPECT_EQ(BASS_ChannelIsActive(h), QUIB_ACTIVE_PLAYING) << "back on the old output";
    const QuibBytes afterRefusal = BASS_ChannelGetPosition(h, QUIB_POS_BYTE);
    EXPECT_GT(waitForProgressBeyond(afterRefusal), afterRefusal);
    EXPECT_EQ(QuibAudio_SetDevice(QUIB_DEVICE_NULL), 0);
    EXPECT_TRUE(BASS_Free());
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace
