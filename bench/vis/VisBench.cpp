// One Render of each plug-in at the host's 107 x 37, and one whole host tick, as a share of the
// frame period: at 50 frames a second a frame comes every 20 ms, so "core_pct", the mean cost
// over 20 ms, is the share of one core the visualisation takes. The reference, in the same run,
// is the host's tick while nothing plays (the background copied into the box).
#include "bench/gfx/RatioReport.h"
#include "plugins/quibvp.h"
#include "vis/VisHost.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kFramePeriodNs = 20e6;
constexpr int kBlocks = 16;

// Spectra that rise and fall from block to block, so bands jump and fall as in music.
const std::array<TVisData, kBlocks>& Spectra() {
    static const std::array<TVisData, kBlocks> blocks = [] {
        std::array<TVisData, kBlocks> b{};
        for (int n = 0; n < kBlocks; ++n)
            for (int k = 0; k < 512; ++k)
                b[n].values[k] = static_cast<float>(0.25 * (1.0 + std::sin(0.3 * k + n)) /
                                                    (1.0 + 0.05 * k) * (n % 4 + 1) / 4);
        return b;
    }();
    return blocks;
}

const TVisAddon* Load(const char* name) {
    const std::string path = std::string(QUIB_PROGRAM_DIR) + "Vis/" + name + ".so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); // kept for the whole run
    if (!handle)
        return nullptr;
    auto query = reinterpret_cast<const TVisAddon* (*)()>(dlsym(handle, "Quib_QueryAddon"));
    return query ? query() : nullptr;
}

// Runs frame() for every iteration and reports its mean cost as a share of the 20 ms period.
template <typename Frame> void RunAgainstBudget(benchmark::State& state, Frame frame) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        frame();
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    state.counters["core_pct"] =
        elapsed.count() / static_cast<double>(state.iterations()) / kFramePeriodNs * 100.0;
}

void Render(benchmark::State& state, const char* name) {
    const TVisAddon* addon = Load(name);
    if (!addon || !addon->Init(107, 37)) {
        state.SkipWithError("plug-in not built");
        return;
    }
    std::vector<std::uint32_t> box(107 * 37), skin(107 * 37, 0x202830);
    QuibBitmap target{107, 37, 107, box.data()};
    const QuibBitmap background{107, 37, 107, skin.data()};
    int n = 0;
    RunAgainstBudget(state, [&] {
        addon->Render(&target, &Spectra()[n % kBlocks], (n * 977) % 32769, 16000, &background);
        ++n;
        benchmark::DoNotOptimize(box.data());
    });
}

// Hands out the prepared spectra as the audio library would fill the blocks.
class BenchAudio : public quib::VisAudio {
public:
    std::uint32_t active = 1;
    std::uint32_t ChannelIsActive(std::uint32_t) override { return active; }
    std::uint32_t ChannelGetLevel(std::uint32_t) override { return (16000u << 16) | 24000u; }
    std::uint32_t ChannelGetData(std::uint32_t, void* buffer, std::uint32_t length) override {
        if (length == kFft1024) {
            std::memcpy(buffer, Spectra()[n++ % kBlocks].values, 512 * sizeof(float));
            return 512 * sizeof(float);
        }
        std::memset(buffer, 0x11, length);
        return length;
    }

private:
    int n = 0;
};

void HostTick(benchmark::State& state) {
    BenchAudio audio;
    quib::VisHost host(audio, {[] { return 1u; }, [] {}, {}});
    host.SetVisBackground(gfx::Bitmap(107, 37, 0x202830));
    host.LoadVisPlugins(QUIB_PROGRAM_DIR);
    if (host.PluginCount() < state.range(0)) {
        state.SkipWithError("plug-ins not built");
        return;
    }
    host.VisMenuClick(static_cast<int>(state.range(0)));
    state.SetLabel(host.VisMenuEntries()[state.range(0) - 1].Caption);
    gfx::Bitmap box(107, 37);
    RunAgainstBudget(state, [&] {
        host.RunVisTick(box);
        benchmark::DoNotOptimize(box.Pixels().data());
    });
}

// The reference: a tick while nothing plays, which copies the background into the box.
void HostTickStopped(benchmark::State& state) {
    BenchAudio audio;
    audio.active = 0;
    quib::VisHost host(audio, {[] { return 1u; }, [] {}, {}});
    host.SetVisBackground(gfx::Bitmap(107, 37, 0x202830));
    gfx::Bitmap box(107, 37);
    RunAgainstBudget(state, [&] {
        host.RunVisTick(box);
        benchmark::DoNotOptimize(box.Pixels().data());
    });
}

} // namespace

BENCHMARK(HostTickStopped);
BENCHMARK_CAPTURE(Render, spectrum, "spectrum");
BENCHMARK_CAPTURE(Render, oscspectrum, "oscspectrum");
BENCHMARK_CAPTURE(Render, levelmeter, "levelmeter");
BENCHMARK(HostTick)->DenseRange(1, 3)->ArgName("plugin");

int main(int argc, char** argv) {
    return gfxbench::RunAndPrintRatios(
        argc, argv,
        {{"a tick drawing the VU meter vs a tick showing the background", "HostTick/plugin:1",
          "HostTickStopped"},
         {"a tick drawing the oscilloscope vs showing the background", "HostTick/plugin:2",
          "HostTickStopped"},
         {"a tick drawing the spectrum vs showing the background", "HostTick/plugin:3",
          "HostTickStopped"}});
}
