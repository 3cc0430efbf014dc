// Levels, the spectrum and sample data at the heard position.
#include "tests/platform/audio/AudioLibraryFixture.h"

namespace {

using namespace audiotest;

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
    // Half a second of output lag (a Bluetooth sink's) with the decoder as far ahead as its
    // queue lets it run: the heard frames are still in the stream's history.
    for (const uint32_t latency : {1000u, 22050u}) {
        SCOPED_TRACE("latency " + std::to_string(latency));
        const QuibHandle h = Open("chirp-2s.wav");
        QuibNull_SetLatency(latency);
        BASS_ChannelPlay(h, 0);
        QuibNull_Render(5000 + latency);
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the queue fills up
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
}

} // namespace
