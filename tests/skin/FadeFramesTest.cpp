/*
 * Checks the fade arithmetic first for single bytes, then for whole pixels, and last the full
 * frame sequence. FadeFrames reaches the outside through hooks, so FadeLog can supply hooks that
 * record each drawn frame and the order of the calls. The tests then compare that record with the
 * expected sequence, including an early stop.
 */
#include "skin/logic/FadeFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace quib;

TEST(FadeBlend, RoundsHalvesToEven) {
    // The first, third and fourth rows land exactly on a half: 0.5 goes down to 0, while 1.5 and
    // 127.5 go up to 2 and 128. Rounding halves up would break the first row.
    struct Case {
        int from, to, step, expected;
    } const cases[] = {
        {0, 1, 125, 0},     // 0.5
        {0, 1, 126, 1},     // 0.504
        {1, 2, 125, 2},     // 1.5
        {0, 255, 125, 128}, // 127.5
        {255, 0, 249, 1},   // 1.02
        {0, 255, 1, 1},     // 1.02
        {200, 200, 77, 200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendByte(c.from, c.to, c.step), c.expected)
            << c.from << " to " << c.to << " at step " << c.step;
}

TEST(FadeBlend, MatchesTheRealQuotientForEveryStep) {
    for (int from = 0; from < 256; from += 17)
        for (int to = 0; to < 256; to += 3)
            for (int step = 1; step <= kFadeSteps; ++step) {
                // The products are whole numbers, so halves stay exact in a double, and nearbyint
                // rounds them to even in the default rounding mode.
                const double exact = (from * (250.0 - step) + to * step) / 250.0;
                ASSERT_EQ(BlendByte(from, to, step), std::nearbyint(exact))
                    << from << " to " << to << " at step " << step;
            }
}

TEST(FadeBlend, BlendsEachColourByteOnItsOwn) {
    gfx::Bitmap from(2, 1), to(2, 1), work;
    from.Set(0, 0, 0x00FF00FF);
    to.Set(0, 0, 0x0000FF01);
    from.Set(1, 0, 0x00000000);
    to.Set(1, 0, 0x00FFFFFF);
    // The work bitmap starts out empty, so BlendFrames has to give it its size.
    BlendFrames(from, to, 125, work);
    ASSERT_EQ(work.Width(), 2);
    EXPECT_EQ(work.At(0, 0), 0x00808080u); // 127.5, 127.5 and 128 all round to 128
    EXPECT_EQ(work.At(1, 0), 0x00808080u);
    BlendFrames(from, to, 249, work);
    EXPECT_EQ(work.At(0, 0), 0x0001FE02u);
}

namespace {

struct FadeLog {
    std::vector<gfx::Bitmap> frames;
    std::string events; // 'd' draw, 'p' pump
    // A negative count means the fade is never told to stop.
    int stopAfterSteps = -1;

    FadeHooks Hooks() {
        return {[this](const gfx::Bitmap& b) {
                    // Cloned so that the log keeps the picture as it was at this draw, whatever is
                    // drawn into the bitmap later.
                    frames.push_back(b.Clone());
                    events += 'd';
                },
                [this] { events += 'p'; },
                [this] { return stopAfterSteps >= 0 && int(frames.size()) - 1 >= stopAfterSteps; },
                [this](int) { events += 's'; }};
    }
};

} // namespace

TEST(FadeFrames, DrawsFromThenEveryStepBetweenTwoPumpsThenTo) {
    // 0xFA is 250, so step n of the 250 gives exactly n in each colour byte.
    const gfx::Bitmap from(3, 2, 0x000000), to(3, 2, 0xFAFAFA);
    FadeLog log;
    FadeFrames(from, to, log.Hooks());

    ASSERT_EQ(log.frames.size(), 1u + kFadeSteps + 1u);
    EXPECT_EQ(log.frames.front(), from);
    EXPECT_EQ(log.frames[1], gfx::Bitmap(3, 2, 0x010101)); // 250 / 250
    EXPECT_EQ(log.frames[kFadeSteps], gfx::Bitmap(3, 2, 0xF9F9F9));
    EXPECT_EQ(log.frames.back(), to);
    std::string expected = "d";
    for (int i = 0; i < kFadeSteps; ++i)
        expected += "pdps";
    EXPECT_EQ(log.events, expected + "d");
}

TEST(FadeFrames, StopsSteppingWhenTheApplicationTerminatesButEndsOnTarget) {
    const gfx::Bitmap from(1, 1, 0), to(1, 1, 0xFFFFFF);
    FadeLog log;
    log.stopAfterSteps = 3;
    FadeFrames(from, to, log.Hooks());
    // The starting frame, three steps and the target make five.
    ASSERT_EQ(log.frames.size(), 5u);
    EXPECT_EQ(log.frames.back(), to);
}
