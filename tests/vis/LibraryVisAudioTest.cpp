// The host on the real audio library's null output: the tick hands a plug-in the levels, the
// spectrum and the samples of the stream that plays.
#include "tests/vis/VisFixture.h"

#include "platform/audio/quibaudio.h"
#include "platform/audio/quibaudio_null.h"
#include "vis/LibraryVisAudio.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace vistest;

namespace {

// One second of a 44 100 Hz stereo 16-bit sine of `hertz` at half of full scale.
void WriteSineWav(const std::string& path, double hertz) {
    constexpr std::uint32_t kRate = 44100;
    constexpr std::uint32_t kFrames = kRate;
    std::vector<std::int16_t> samples;
    for (std::uint32_t i = 0; i < kFrames; ++i) {
        // Half of full scale is 0.5 × 32768 = 16384. Both channels get the same value, so the test
        // can expect one level for left and right.
        const auto s = static_cast<std::int16_t>(16384 * std::sin(2 * M_PI * hertz * i / kRate));
        samples.push_back(s);
        samples.push_back(s);
    }
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte prefix: 4 bytes of WAVE, 24 of the format chunk and
    // 8 of the data chunk's header make 36, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

class LibraryVisAudioTest : public VisHostTest {
protected:
    void SetUp() override {
        VisHostTest::SetUp();
        if (!BASS_Init(0, 44100, 0, nullptr, nullptr))
            GTEST_SKIP() << "the audio library's null output does not start";
        QuibNull_SetManualClock(1);
        // The process id keeps test processes that run at the same time off each other's file.
        wav = (std::filesystem::temp_directory_path() /
               ("quib-vis-" + std::to_string(::getpid()) + ".wav"))
                  .string();
        // 24 × 44100 / 1024 is exactly 1033.59375, so the tone sits on the centre of a bin. A tone
        // between two bins would split its energy and make the peak index doubtful.
        WriteSineWav(wav, 1033.59375); // bin 24 of a 1024-sample FFT at 44 100 Hz
    }
    void TearDown() override {
        BASS_Free();
        // TearDown also runs after the skip in SetUp, and then no path has been set.
        if (!wav.empty())
            std::filesystem::remove(wav);
    }

    std::string wav;
};

} // namespace

TEST_F(LibraryVisAudioTest, TickFeedsThePluginFromThePlayingStream) {
    RecorderHook recorder(Program("three") + "Vis/a.so");
    quib::LibraryVisAudio audio;
    std::uint32_t channel = 0;
    // The hook captures channel by reference, so the host sees the stream created further down
    // without being built again.
    quib::VisHost host(audio, {[&] { return channel; }, [] {}, {}});
    host.LoadVisPlugins(Program("three"));
    host.VisMenuClick(1);
    gfx::Bitmap box(107, 37);

    EXPECT_EQ(host.RunVisTick(box), quib::VisTick::ShowedBackground) << "no stream yet";

    channel = BASS_StreamCreateFile(0, wav.c_str(), 0, 0, 0);
    ASSERT_NE(channel, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(channel, 0));
    QuibNull_Render(4410);
    // Dropping the calls from loading leaves one tick's four: Query, Render, Query, RenderWave.
    // Hence the indices 1 and 3 below.
    TheLog() = Log{};
    ASSERT_EQ(host.RunVisTick(box), quib::VisTick::DrewFrame);
    ASSERT_EQ(TheLog().calls.size(), 4u);
    const RecordedCall& render = TheLog().calls[1];
    EXPECT_NEAR(render.call.left, 16384, 200);
    EXPECT_NEAR(render.call.right, 16384, 200);
    const auto peak =
        std::max_element(render.head.begin(), render.head.end()) - render.head.begin();
    EXPECT_EQ(peak, 24);
    const RecordedCall& wave = TheLog().calls[3];
    // The samples depend on the position in the sine, so this asks just that some of the block was
    // filled.
    EXPECT_NE(wave.head, std::vector<float>(512, 0.0f));

    BASS_ChannelStop(channel);
    // The plug-in is still chosen here; the stopped channel alone brings the background back.
    EXPECT_EQ(host.RunVisTick(box), quib::VisTick::ShowedBackground);
}
