#include "app/StatusText.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace quib;

namespace {

TEST(TimeDisplayBytesTest, ElapsedIsThePositionsLow32Bits) {
    EXPECT_EQ(TimeDisplayBytes(false, 176400, 999999), 176400);
    EXPECT_EQ(TimeDisplayBytes(false, (std::uint64_t{1} << 32) + 5, 0), 5);
}

TEST(TimeDisplayBytesTest, RemainingIsASigned32BitDifference) {
    EXPECT_EQ(TimeDisplayBytes(true, 100, 1100), 1000);
    // A position past the length (an estimated length) gives a negative count, not a huge one.
    EXPECT_EQ(TimeDisplayBytes(true, 1100, 100), -1000);
    // Only the low 32 bits of each value take part.
    EXPECT_EQ(TimeDisplayBytes(true, std::uint64_t{1} << 32, (std::uint64_t{1} << 32) + 44), 44);
}

TEST(TimeDisplayTextTest, FormatsElapsedAndRemainingTime) {
    struct Case {
        bool remaining;
        int seconds;
        const char* text;
    };
    for (const Case& c :
         {Case{false, 0, "00:00"}, Case{false, 3725, "01:02:05"}, Case{true, 200, "-03:20"},
          Case{true, 0, "-00:00"}, Case{false, -3, "00:00"}, Case{true, -3, "-00:00"}})
        EXPECT_EQ(TimeDisplayText(c.remaining, c.seconds), c.text)
            << c.seconds << (c.remaining ? " remaining" : " elapsed");
}

} // namespace
