/*
 * Tests one tick of VisHost from the channel query to the pixels in the box. The fixture loads
 * three recording plug-ins, each painting its own colour, and then clears the log, so the events
 * and calls a test sees come from its own ticks. The result depends on two things: whether the
 * channel plays and which plug-in number is active. A playing channel with a valid number draws a
 * frame, number 0 or one past the last keeps the picture, and -1 or a silent channel shows the
 * background.
 */
#include "tests/vis/VisFixture.h"

using namespace vistest;
using quib::VisHost;
using quib::VisTick;

namespace {

// These must match the colours that b.so and c.so are built with.
constexpr std::uint32_t kBravo = 0x00BB00;
constexpr std::uint32_t kCharlie = 0x0000CC;
// Neither a plug-in nor the background uses this colour, so finding it proves that nothing was
// drawn there.
constexpr std::uint32_t kUntouched = 0x5A5A5A;

class VisTickTest : public VisHostTest {
protected:
    void SetUp() override {
        VisHostTest::SetUp();
        // Smaller than the 120 by 40 box on purpose, so tests can see where copying the background
        // stops.
        host.SetVisBackground(gfx::Bitmap(100, 30, 0x333333));
        host.LoadVisPlugins(Program("three"));
        TheLog() = Log{};
    }

    // Members are built in this order and destroyed in reverse: the hooks must be set before the
    // host loads the libraries and stay until it is gone.
    RecorderHook a{Program("three") + "Vis/a.so"};
    RecorderHook b{Program("three") + "Vis/b.so"};
    RecorderHook c{Program("three") + "Vis/c.so"};
    VisHost host{audio, Hooks()};
    gfx::Bitmap box{120, 40, kUntouched};
};

} // namespace

TEST_F(VisTickTest, PlayingWithAPluginRunsTheStepsInOrder) {
    host.VisMenuClick(2);
    // The right level sits in the high 16 bits and the left in the low 16.
    audio.level = (16384u << 16) | 8192u;
    EXPECT_EQ(host.RunVisTick(box), VisTick::DrewFrame);
    EXPECT_EQ(TheLog().events,
              (std::vector<std::string>{"IsActive", "GetLevel", "GetData FFT", "GetData 2048",
                                        "Query Bravo", "Render Bravo", "Query Bravo",
                                        "RenderWave Bravo", "InfoBar"}));
    EXPECT_EQ(audio.channels, std::vector<std::uint32_t>(4, kChannel));
    EXPECT_EQ(infoBarSteps, 1);
    // The last pixel of the box shows that the plug-in was given its full size.
    EXPECT_EQ(box.At(119, 39), kBravo);
}

TEST_F(VisTickTest, RenderCallsGetTheLevelsTheBoxTheBackgroundAndWholeBlocks) {
    host.VisMenuClick(3);
    // 32768 does not fit a signed 16-bit value, so this catches a level that is unpacked with a
    // sign and turns negative.
    audio.level = (32768u << 16) | 123u;
    host.RunVisTick(box);
    ASSERT_EQ(TheLog().calls.size(), 4u);
    const RecordedCall& render = TheLog().calls[1];
    const RecordedCall& wave = TheLog().calls[3];
    for (const RecordedCall* call : {&render, &wave}) {
        EXPECT_EQ(call->call.left, 123);
        EXPECT_EQ(call->call.right, 32768);
        EXPECT_EQ(std::pair(call->call.targetWidth, call->call.targetHeight), std::pair(120, 40));
        EXPECT_EQ(std::pair(call->call.backgroundWidth, call->call.backgroundHeight),
                  std::pair(100, 30));
        // Both requests fill 512 floats, as 2048 bytes / 4 = 512, so everything from value 512 on
        // must be zero.
        EXPECT_EQ(call->nonzeroTail, 0) << call->what << ": the block beyond the data is zeroed";
    }
    EXPECT_EQ(render.head[0], 1.0f);
    EXPECT_EQ(render.head[511], 512.0f);
    std::uint8_t firstBytes[4];
    // The recorder keeps the block as floats, so the sample bytes are copied back out; the fake
    // wrote 1, 2, 3, 4.
    std::memcpy(firstBytes, wave.head.data(), 4);
    EXPECT_EQ(firstBytes[0], 1);
    EXPECT_EQ(firstBytes[3], 4);
}

TEST_F(VisTickTest, BlocksAreZeroedAgainWhenTheLibraryWritesNothing) {
    host.VisMenuClick(1);
    // This first tick fills the blocks, so data left over from it would show up in the second.
    host.RunVisTick(box);
    audio.writesData = false;
    TheLog() = Log{};
    host.RunVisTick(box);
    ASSERT_EQ(TheLog().calls.size(), 4u);
    // Query calls carry no block, so their head is empty and they are passed over.
    for (const RecordedCall& call : TheLog().calls)
        if (!call.head.empty()) {
            EXPECT_EQ(call.head, std::vector<float>(512, 0.0f)) << call.what;
        }
}

TEST_F(VisTickTest, NotPlayingShowsTheBackgroundAndNothingElse) {
    host.VisMenuClick(3);
    host.RunVisTick(box);
    ASSERT_EQ(box.At(0, 0), kCharlie);

    TheLog() = Log{};
    // Of the channel states tried in these tests, just 1 counts as playing.
    for (std::uint32_t notPlaying : {0u, 2u, 3u}) {
        audio.active = notPlaying;
        EXPECT_EQ(host.RunVisTick(box), VisTick::ShowedBackground);
    }
    // One event per tick: no level, no data, no plug-in call and no info bar step follows.
    EXPECT_EQ(TheLog().events, std::vector<std::string>(3, "IsActive"));
    EXPECT_EQ(infoBarSteps, 1);
    EXPECT_EQ(box.At(0, 0), 0x333333u);
    EXPECT_EQ(box.At(99, 29), 0x333333u);
    EXPECT_EQ(box.At(100, 0), kCharlie) << "only the background's own size is copied";
    EXPECT_EQ(box.At(0, 30), kCharlie);
}

TEST_F(VisTickTest, NoPluginChosenLeavesTheBoxAndTheInfoBarAlone) {
    // Plug-ins count from 1 to 3, so these are the numbers just outside on either side.
    for (int chosen : {0, 4}) {
        host.VisMenuClick(chosen);
        TheLog() = Log{};
        EXPECT_EQ(host.RunVisTick(box), VisTick::KeptPicture) << chosen;
        EXPECT_EQ(TheLog().events, std::vector<std::string>{"IsActive"}) << chosen;
    }
    EXPECT_EQ(infoBarSteps, 0);
    EXPECT_EQ(box.At(0, 0), kUntouched);
}

TEST_F(VisTickTest, SwitchedOffTheBoxShowsItsBackgroundWhilePlaying) {
    host.VisMenuClick(2);
    host.RunVisTick(box);
    EXPECT_NE(box.At(0, 0), 0x333333u);
    host.SwitchOff();
    EXPECT_EQ(host.ActiveVis(), -1);
    EXPECT_EQ(host.RunVisTick(box), VisTick::ShowedBackground);
    EXPECT_EQ(box.At(0, 0), 0x333333u);
    EXPECT_EQ(infoBarSteps, 1) << "only the frame drawn before scrolled the info bar";
}

TEST_F(VisTickTest, AChosenPluginDrawsFromTheNextTick) {
    host.VisMenuClick(2);
    host.RunVisTick(box);
    host.VisMenuClick(3);
    TheLog() = Log{};
    host.RunVisTick(box);
    // The first four events are the audio calls, so index 4 is the first call into a plug-in.
    EXPECT_EQ(TheLog().events[4], "Query Charlie");
    EXPECT_EQ(box.At(10, 10), kCharlie);
}

TEST_F(VisTickTest, WithoutPluginsOrBackgroundTheBoxOnlyEverShowsNothing) {
    VisHost bare(audio, Hooks());
    bare.LoadVisPlugins(Program("none"));
    bare.LoadModeVis(2);
    // With no plug-ins the stored 2 is limited to 0 and not to -1, so a playing tick keeps the
    // picture.
    EXPECT_EQ(bare.ActiveVis(), 0);
    EXPECT_EQ(bare.RunVisTick(box), VisTick::KeptPicture);
    audio.active = 0;
    EXPECT_EQ(bare.RunVisTick(box), VisTick::ShowedBackground);
    EXPECT_EQ(box.At(0, 0), kUntouched) << "an empty background copies nothing";
}
