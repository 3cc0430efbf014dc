/*
 * Checks how a watch judges whether a requested window move was carried out, using origins and
 * times passed in by hand, so neither a window nor a clock is involved.
 */
#include "platform/ui/MoveWatch.h"

#include <gtest/gtest.h>

namespace {

using Verdict = ui::MoveWatch::Verdict;

// One report to the watch; atMs counts from the moment of the request.
struct Observation {
    gfx::Point realOrigin;
    std::int64_t atMs;
    Verdict expected;
};

struct WatchCase {
    const char* what;
    std::vector<Observation> observations; // after asking at 0 ms to go from (10, 10) to (60, 30)
};

TEST(UiMoveWatch, AMoveThatLeavesTheWindowWhereItWasIsRefusedOnlyAfterItsTime) {
    constexpr gfx::Point from{10, 10};
    const auto patience = ui::MoveWatch::kPatienceMs;
    // Any origin other than the old one counts as carried out, even (58, 30) instead of (60, 30).
    // An unchanged origin stays undecided up to kPatienceMs - 1 and is ignored from kPatienceMs
    // on. Once given, either verdict holds against later observations.
    const WatchCase cases[] = {
        {"carried out at once", {{{60, 30}, 5, Verdict::CarriedOut}}},
        {"carried out late, to somewhere else (snapped)",
         {{from, 50, Verdict::Unknown}, {{58, 30}, 150, Verdict::CarriedOut}}},
        {"refused",
         {{from, 50, Verdict::Unknown},
          {from, patience - 1, Verdict::Unknown},
          {from, patience, Verdict::Ignored},
          {{60, 30}, patience + 50, Verdict::Ignored}}},
        {"a verdict stays", {{{60, 30}, 5, Verdict::CarriedOut}, {from, 900, Verdict::CarriedOut}}},
    };
    for (const WatchCase& c : cases) {
        // A new watch for each case, since a verdict sticks.
        ui::MoveWatch watch;
        watch.Requested(from, {60, 30}, 0);
        for (const Observation& o : c.observations)
            EXPECT_EQ(watch.Observed(o.realOrigin, o.atMs), o.expected) << c.what << " @" << o.atMs;
    }
}

TEST(UiMoveWatch, NothingIsDecidedWithoutAMoveAskedFor) {
    ui::MoveWatch watch;
    EXPECT_EQ(watch.Observed({10, 10}, 10'000), Verdict::Unknown);
    watch.Requested({10, 10}, {10, 10}, 0); // asking for where it is proves nothing
    EXPECT_EQ(watch.Observed({10, 10}, 10'000), Verdict::Unknown);
}

} // namespace
