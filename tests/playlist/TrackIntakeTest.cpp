/*
 * Exercises an intake that measures numbered items on other threads and hands them to a store
 * callback on the calling thread in index order. A third callback pumps messages while the caller
 * waits, and may itself start another intake. An exception from measuring surfaces on the caller
 * when its item's turn comes.
 */
#include "playlist/TrackIntake.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace quib;
using namespace std::chrono_literals;

TEST(TrackIntake, MeasuresEachOnceOnOtherThreadsAndStoresInOrderHere) {
    constexpr std::size_t kCount = 300;
    // Atomic because worker threads write the counters. The plain variables below rely on their
    // callbacks running on the calling thread.
    std::vector<std::atomic<int>> measured(kCount);
    std::atomic<int> onCaller{0};
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::size_t> stored;
    int pumps = 0;
    bool inStore = false;
    MeasureInOrder(
        kCount,
        [&](std::size_t i) {
            if (i % 50 == 0)
                std::this_thread::sleep_for(5ms); // later files finish first
            ++measured[i];
            if (std::this_thread::get_id() == caller)
                ++onCaller;
        },
        [&](std::size_t i) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            EXPECT_EQ(measured[i].load(), 1) << "stored before it was measured";
            inStore = true;
            stored.push_back(i);
            inStore = false;
        },
        [&] {
            // Pumping inside a store would let a nested intake run halfway through storing an
            // item.
            EXPECT_FALSE(inStore);
            ++pumps;
        });
    ASSERT_EQ(stored.size(), kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        EXPECT_EQ(stored[i], i);
        EXPECT_EQ(measured[i].load(), 1) << "file " << i << " measured once";
    }
    EXPECT_EQ(onCaller.load(), 0);
    EXPECT_LT(pumps, int(kCount)) << "messages are not pumped after every file";
}

TEST(TrackIntake, PumpsWhileWaitingAndANestedIntakeRunsInsideThePump) {
    std::vector<std::string> events;
    bool nested = false;
    MeasureInOrder(
        3,
        [](std::size_t i) {
            // With 120 ms of measuring against the 20 ms passed last, the caller has to pump
            // before item 0 is ready.
            if (i == 0)
                std::this_thread::sleep_for(120ms); // the first file is slow to measure
        },
        [&](std::size_t i) { events.push_back("outer " + std::to_string(i)); },
        [&] {
            // Later pumps return here, so the number of pumps, which depends on timing, does not
            // change the event list.
            if (nested)
                return;
            nested = true;
            events.push_back("pump");
            MeasureInOrder(
                2, [](std::size_t) {},
                [&](std::size_t i) { events.push_back("inner " + std::to_string(i)); }, nullptr);
        },
        20ms);
    const std::vector<std::string> expected = {"pump",    "inner 0", "inner 1",
                                               "outer 0", "outer 1", "outer 2"};
    EXPECT_EQ(events, expected);
}

TEST(TrackIntake, AMeasureThatThrowsIsRethrownInItsTurn) {
    std::vector<std::size_t> stored;
    EXPECT_THROW(MeasureInOrder(
                     40,
                     [](std::size_t i) {
                         if (i == 7)
                             throw std::runtime_error("unreadable");
                     },
                     [&](std::size_t i) { stored.push_back(i); }, nullptr),
                 std::runtime_error);
    // Items are numbered from 0, so a throw at 7 leaves 0 to 6 stored, seven in total, even if
    // workers have measured later ones.
    ASSERT_EQ(stored.size(), 7u) << "everything before the failing file is stored, nothing after";
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i], i);
    // An empty intake must call neither callback.
    MeasureInOrder(
        0, [](std::size_t) { FAIL(); }, [](std::size_t) { FAIL(); }, nullptr);
}
