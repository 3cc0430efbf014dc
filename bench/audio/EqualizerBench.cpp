// The equaliser's cost on the output thread: every band and the pre-amp in
// use, 1024-frame device buffers of 44 100 Hz stereo, against one gain pass
// over the same buffers (what the mixer's master volume costs), interleaved,
// medians of the runs. Goal: under 0.2 % of one core per second of audio.
#include "bench/Median.h"
#include "platform/audio/Equalizer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kBufferFrames = 1024;
constexpr int kBuffers = 44100 * 30 / kBufferFrames; // 30 s of audio per run
constexpr int kRuns = 15;

std::vector<float> Music() {
    std::vector<float> samples(size_t(kBufferFrames) * 2);
    for (uint32_t i = 0; i < kBufferFrames; ++i) {
        const double t = i / 44100.0;
        samples[2 * i] =
            float(0.3 * std::sin(2 * M_PI * 220 * t) + 0.1 * std::sin(2 * M_PI * 5000 * t));
        samples[2 * i + 1] = float(0.3 * std::sin(2 * M_PI * 330 * t));
    }
    return samples;
}

template <typename Pass> double SecondsPerRun(const std::vector<float>& music, Pass pass) {
    std::vector<float> buffer(music.size());
    const auto start = Clock::now();
    for (int b = 0; b < kBuffers; ++b) {
        std::copy(music.begin(), music.end(), buffer.begin());
        pass(buffer.data());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    volatile float sink = buffer[7];
    (void)sink;
    return seconds;
}

using quibbench::Median;

} // namespace

int main() {
    quibaudio::Equalizer eq;
    const float gains[] = {6, -3, 4, -2, 1.5f, -6, 3, 9, -4, 12};
    for (int b = 0; b < quibaudio::Equalizer::kBands; ++b)
        eq.SetBand(b, gains[b]);
    eq.SetPreamp(-6);
    eq.SetEnabled(true);
    const std::vector<float> music = Music();
    float gain = 0.8f;
    std::vector<double> eqRuns, gainRuns;
    for (int r = 0; r < kRuns; ++r) {
        eqRuns.push_back(SecondsPerRun(music, [&](float* p) { eq.Process(p, kBufferFrames); }));
        gainRuns.push_back(SecondsPerRun(music, [&](float* p) {
            for (uint32_t i = 0; i < kBufferFrames * 2; ++i)
                p[i] *= gain;
        }));
    }
    const double audioSeconds = double(kBuffers) * kBufferFrames / 44100.0;
    const double eqSeconds = Median(eqRuns), gainSeconds = Median(gainRuns);
    std::printf("equaliser, 10 bands + pre-amp, 1024-frame buffers: %.4f %% of a core per second "
                "of audio (goal < 0.2 %%); one gain pass %.4f %% (copy included in both); ratio "
                "%.1fx\n",
                100.0 * eqSeconds / audioSeconds, 100.0 * gainSeconds / audioSeconds,
                eqSeconds / gainSeconds);
    return 0;
}
