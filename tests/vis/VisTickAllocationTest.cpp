// The visualisation tick runs 50 times a second and must not allocate. This file replaces the
// global allocation functions of the test program to count calls while ticks run.
#include "vis/ShownFrame.h"
#include "vis/VisHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Plays a steady loud signal and keeps no log, so that only the host and plug-ins count.
class QuietAudio : public quib::VisAudio {
public:
    std::uint32_t active = 1;
    std::uint32_t ChannelIsActive(std::uint32_t) override { return active; }
    std::uint32_t ChannelGetLevel(std::uint32_t) override { return (20000u << 16) | 30000u; }
    std::uint32_t ChannelGetData(std::uint32_t, void* buffer, std::uint32_t length) override {
        if (length == kFft1024) {
            auto* values = static_cast<float*>(buffer);
            for (int k = 0; k < 512; ++k)
                values[k] = 0.5f / static_cast<float>(k + 1);
        }
        return length;
    }
};

} // namespace

TEST(VisTick, WithTheRealPluginsAllocatesNothing) {
    QuietAudio audio;
    int infoBarSteps = 0;
    quib::VisHost host(audio, {[] { return 5u; }, [&] { ++infoBarSteps; }, {}});
    host.SetVisBackground(gfx::Bitmap(107, 37, 0x101010));
    host.LoadVisPlugins(QUIB_PROGRAM_DIR);
    ASSERT_EQ(host.PluginCount(), 3);
    gfx::Bitmap box(107, 37);
    quib::ShownFrame shown;
    shown.Changed(box); // the first frame takes its copy
    for (int plugin = 1; plugin <= 3; ++plugin) {
        host.VisMenuClick(plugin);
        counting = true;
        for (int tick = 0; tick < 50; ++tick) {
            audio.active = tick % 10 == 9 ? 0 : 1;
            host.RunVisTick(box);
            shown.Changed(box);
        }
        counting = false;
        EXPECT_EQ(allocations.exchange(0), 0) << "plug-in " << plugin;
    }
    host.VisMenuClick(3);
    audio.active = 1;
    host.RunVisTick(box);
    EXPECT_EQ(infoBarSteps, 3 * 45 + 1);
    EXPECT_EQ(box.At(0, 36), 0xFFFFFFu) << "the spectrum plug-in drew its frame into the box";
    EXPECT_EQ(box.At(3, 0), 0x101010u);
}
