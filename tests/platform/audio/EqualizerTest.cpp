/*
 * Measures the ten-band equalizer and its preamp on the null output by playing test files and
 * examining the captured stereo mix. Tests on the fixture drive the mix by hand with
 * QuibNull_Render, so they compare exact numbers of frames, while the timing test lets the device
 * run in real time. Equalizer settings belong to the process and not to the device or a stream:
 * they outlive BASS_Free, so whatever changes them has to put them back before the next test.
 */
#include "platform/audio/quibaudio.h"
#include "platform/audio/quibaudio_null.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kMedia = QUIB_BINARY_DIR "/test-media/";
// Centre frequencies in Hz, indexed by band number; they also form the names of the sine files, so
// band 5 plays sine-1000-2s.wav.
constexpr int kCentres[QUIB_EQ_BANDS] = {31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};

class Equalizer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr))
            << QuibAudio_LastError();
        // With the manual clock the tests advance the output themselves through QuibNull_Render,
        // which makes captures repeatable.
        ASSERT_TRUE(QuibNull_SetManualClock(1));
        Flatten();
    }
    void TearDown() override {
        Flatten();
        QuibEq_Enable(0);
        EXPECT_TRUE(BASS_Free());
    }
    // Zeroes the gains but leaves the on/off switch alone, so a test can call it between bands
    // while the equalizer stays enabled.
    static void Flatten() {
        for (uint32_t b = 0; b < QUIB_EQ_BANDS; ++b)
            QuibEq_SetBand(b, 0.0f);
        QuibEq_SetPreamp(0.0f);
    }

    // Plays `file` from its start and returns `frames` frames of the mix.
    static std::vector<float> Mix(const std::string& file, uint32_t frames) {
        const QuibHandle h = BASS_StreamCreateFile(0, (kMedia + file).c_str(), 0, 0, 0);
        EXPECT_NE(h, 0u) << file;
        // The capture has to start before the render, or the first frames of the file would be
        // missing from it.
        QuibNull_StartCapture(frames);
        BASS_ChannelPlay(h, 0);
        QuibNull_Render(frames);
        std::vector<float> out(size_t(frames) * 2);
        // Two floats a frame; shrinking to the count really captured makes a short capture show up
        // as a different size.
        out.resize(size_t(QuibNull_TakeCapture(out.data(), frames)) * 2);
        BASS_StreamFree(h);
        return out;
    }
};

// Mean power in dB over both interleaved channels, skipping the first `fromFrame` frames. A sine
// with peak 0.25 has a mean square of 0.03125, which gives about -15.05 dB. With nothing left to
// measure the divisor is 1 and the result is minus infinity, not a division by zero.
double RmsDb(const std::vector<float>& samples, size_t fromFrame) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = fromFrame * 2; i < samples.size(); ++i, ++n)
        sum += double(samples[i]) * samples[i];
    return 10.0 * std::log10(sum / double(std::max<size_t>(n, 1)));
}

TEST_F(Equalizer, EachBandLiftsItsCentreBySixDecibels) {
    ASSERT_TRUE(QuibEq_Enable(1));
    for (uint32_t band = 0; band < QUIB_EQ_BANDS; ++band) {
        const std::string file = "sine-" + std::to_string(kCentres[band]) + "-2s.wav";
        Flatten();
        // 66150 frames are 1.5 s; skipping 22050 leaves one second to measure. The flat run is the
        // reference, so the tone's own level cancels out in the difference.
        const double flat = RmsDb(Mix(file, 66150), 22050);
        ASSERT_TRUE(QuibEq_SetBand(band, 6.0f));
        // The first half second lets the filter settle; the rest is measured.
        const double lifted = RmsDb(Mix(file, 66150), 22050);
        EXPECT_NEAR(lifted - flat, 6.0, 0.5) << kCentres[band] << " Hz";
        for (uint32_t other = 0; other < QUIB_EQ_BANDS; ++other) {
            // Starts at a value neither comparison accepts, so a call that leaves it unwritten
            // fails.
            float gain = -1;
            ASSERT_TRUE(QuibEq_GetBand(other, &gain));
            EXPECT_EQ(gain, other == band ? 6.0f : 0.0f);
        }
    }
}

TEST_F(Equalizer, FlatOrOffLeavesTheMixBitForBit) {
    QuibEq_Enable(0);
    const std::vector<float> plain = Mix("chirp-2s.wav", 44100);
    // Without this, two empty captures would compare equal and the checks below would prove
    // nothing.
    ASSERT_EQ(plain.size(), 2u * 44100);
    QuibEq_Enable(1);
    EXPECT_EQ(Mix("chirp-2s.wav", 44100), plain) << "on and flat";
    QuibEq_SetBand(3, 9.0f);
    QuibEq_SetPreamp(-4.0f);
    // Shows that the settings do reach the mix, so the equal results around it are not those of an
    // equalizer that does nothing.
    EXPECT_NE(Mix("chirp-2s.wav", 44100), plain);
    QuibEq_SetBand(3, 0.0f);
    QuibEq_SetPreamp(0.0f);
    EXPECT_EQ(Mix("chirp-2s.wav", 44100), plain) << "back to flat";
    QuibEq_SetBand(7, 12.0f);
    QuibEq_Enable(0);
    EXPECT_EQ(Mix("chirp-2s.wav", 44100), plain) << "off with a band lifted";
    EXPECT_EQ(QuibEq_IsEnabled(), 0);
}

TEST_F(Equalizer, PreampChangeIsHeardInTheNextBuffer) {
    QuibEq_Enable(1);
    const QuibHandle h = BASS_StreamCreateFile(0, (kMedia + "sine-1000-2s.wav").c_str(), 0, 0, 0);
    BASS_ChannelPlay(h, 0);
    QuibNull_Render(4410);
    // Set between two renders while the stream plays. The capture starts afterwards and the peak
    // covers all 1024 frames, so even a few frames at the old level would fail the test.
    ASSERT_TRUE(QuibEq_SetPreamp(-12.0f));
    QuibNull_StartCapture(1024);
    QuibNull_Render(1024);
    std::vector<float> out(2048);
    out.resize(size_t(QuibNull_TakeCapture(out.data(), 1024)) * 2);
    float peak = 0;
    for (float v : out)
        peak = std::max(peak, std::fabs(v));
    // A tone of peak 0.25 lowered by 12 dB peaks at 0.25 * 0.251, about 0.063.
    EXPECT_NEAR(peak, 0.25f * std::pow(10.0f, -12.0f / 20.0f), 0.002f);
    EXPECT_EQ(QuibEq_GetPreamp(), -12.0f);
    BASS_StreamFree(h);
}

TEST(EqualizerTiming, AChangeIsHeardWithin50MsOnTheRealTimeOutput) {
    ASSERT_TRUE(BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr));
    ASSERT_TRUE(QuibNull_SetManualClock(0));
    QuibEq_Enable(1);
    const QuibHandle h = BASS_StreamCreateFile(0, (kMedia + "sine-1000-2s.wav").c_str(), 0, 0, 0);
    BASS_ChannelPlay(h, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // The first captured frame is the output frame mixed next after the capture starts.
    uint64_t first = 0;
    // Ties capture frame 0 to a position in the mix. An equal count before and after the call
    // means that nothing was mixed in between; otherwise the capture is started again.
    for (;;) {
        first = QuibAudio_MixedFrames();
        QuibNull_StartCapture(44100);
        if (QuibAudio_MixedFrames() == first)
            break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Read before the call, so time spent inside the call counts towards the lag.
    const uint64_t changedAt = QuibAudio_MixedFrames();
    ASSERT_TRUE(QuibEq_SetPreamp(-12.0f));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::vector<float> out(2 * 44100);
    out.resize(size_t(QuibNull_TakeCapture(out.data(), 44100)) * 2);
    // The first millisecond (a period of the tone) whose peak is the lowered level.
    size_t lowered = out.size();
    // Steps through windows of 44 frames, about one period of 1 kHz; `lowered` equal to out.size()
    // means not found yet. The threshold 0.1 lies between the old peak of 0.25 and the new one of
    // about 0.063.
    for (size_t frame = 0; frame + 44 <= out.size() / 2 && lowered == out.size(); frame += 44) {
        float peak = 0;
        for (size_t i = frame * 2; i < (frame + 44) * 2; ++i)
            peak = std::max(peak, std::fabs(out[i]));
        if (frame > 0 && peak < 0.1f)
            lowered = frame;
    }
    ASSERT_LT(lowered, out.size()) << "the change was never heard";
    // Both positions are in mixed frames, subtracted as signed numbers so that an early change
    // cannot wrap. With 441 frames added for the device, the limit of 2205 (50 ms) leaves the mix
    // itself less than 1764 frames, or 40 ms.
    const int64_t lag = int64_t(first + lowered) - int64_t(changedAt);
    // What the device holds beyond the mix (one 10 ms block) counts towards the 50 ms too.
    EXPECT_LT(lag + 441, 2205) << "frames from the call to the lowered mix: " << lag;
    BASS_StreamFree(h);
    QuibEq_SetPreamp(0.0f);
    QuibEq_Enable(0);
    EXPECT_TRUE(BASS_Free());
}

TEST(EqualizerSettings, OutOfRangeValuesAreRefusedAndSettingsOutliveTheDevice) {
    // Gains just past both ends of the range, the first band number that does not exist, and
    // values that are not finite. NAN compares false with both limits, so a plain "below or above"
    // check would let it through.
    const struct {
        uint32_t band;
        float gain;
    } refused[] = {{0, 12.5f}, {9, -13.0f}, {10, 0.0f}, {2, NAN}, {4, INFINITY}};
    for (const auto& c : refused) {
        EXPECT_EQ(QuibEq_SetBand(c.band, c.gain), 0) << c.band << " " << c.gain;
        EXPECT_STRNE(QuibAudio_LastError(), "");
    }
    EXPECT_EQ(QuibEq_SetPreamp(12.01f), 0);
    EXPECT_EQ(QuibEq_GetBand(10, nullptr), 0);
    // Before BASS_Init, and kept across it.
    ASSERT_TRUE(QuibEq_SetBand(5, -12.0f));
    ASSERT_TRUE(QuibEq_SetPreamp(12.0f));
    ASSERT_TRUE(QuibEq_Enable(1));
    ASSERT_TRUE(BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr));
    ASSERT_TRUE(BASS_Free());
    float gain = 0;
    EXPECT_TRUE(QuibEq_GetBand(5, &gain));
    EXPECT_EQ(gain, -12.0f);
    EXPECT_EQ(QuibEq_GetPreamp(), 12.0f);
    EXPECT_EQ(QuibEq_IsEnabled(), 1);
    // No fixture cleans up here, and the settings have just been shown to survive BASS_Free.
    QuibEq_SetBand(5, 0.0f);
    QuibEq_SetPreamp(0.0f);
    QuibEq_Enable(0);
}

} // namespace
