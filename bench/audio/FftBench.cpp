// The library's own 1024-point real FFT (the spectrum of QUIB_DATA_FFT1024)
// against libavutil's av_tx real FFT doing the same work (mono mix, Hann
// window, magnitudes), interleaved, medians of the runs; and the largest
// difference between their spectra. Goal: no slower than av_tx by more than
// 2x (the spectrum is asked for 50 times a second: either is well under a
// thousandth of a core).
#include "bench/Median.h"
#include "platform/audio/Fft.h"

extern "C" {
#include <libavutil/mem.h>
#include <libavutil/tx.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using quibaudio::Fft;
constexpr int kSpectraPerRun = 20000;
constexpr int kRuns = 15;

// The same spectrum through av_tx, as the library computed it before.
class AvTxSpectrum {
public:
    AvTxSpectrum() {
        // Dividing by kSize rather than kSize - 1 makes this the periodic Hann window: 0 at n = 0,
        // 1 at n = kSize / 2, and no second zero at the last sample.
        for (int n = 0; n < Fft::kSize; ++n)
            window_[n] = float(0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * n / Fft::kSize)));
        const float scale = 1.0f;
        av_tx_init(&tx_, &fn_, AV_TX_FLOAT_RDFT, 0, Fft::kSize, &scale, 0);
        // With flags 0 av_tx expects aligned buffers; av_malloc gives that alignment, which plain
        // new would not promise.
        input_ = static_cast<float*>(av_malloc(sizeof(float) * (Fft::kSize + 2)));
        // A real transform gives one complex value more than the bins used here, the one at half
        // the sample rate, so the buffer has room for it though Spectrum never reads it.
        output_ =
            static_cast<AVComplexFloat*>(av_malloc(sizeof(AVComplexFloat) * (Fft::kBins + 1)));
    }
    // All three calls accept null, so an object whose set-up failed half way can still be
    // destroyed.
    ~AvTxSpectrum() {
        av_tx_uninit(&tx_);
        av_free(input_);
        av_free(output_);
    }
    // Must be checked before Spectrum, which calls fn_ without a test; the members start as null
    // and stay so when their set-up fails.
    bool Ok() const { return tx_ && input_ && output_; }

    void Spectrum(const int16_t* frames, int channels, float* out) {
        const int used = channels >= 2 ? 2 : 1;
        // Scales to full scale 1.0 and averages the channels in one factor: for stereo it is 1 /
        // 65536, so 16384 on both sides gives 32768 / 65536 = 0.5.
        const float norm = 1.0f / (32768.0f * float(used));
        // Frames are stepped by the real channel count, but at most the first two channels are
        // mixed.
        for (int n = 0; n < Fft::kSize; ++n) {
            float sum = 0.0f;
            for (int c = 0; c < used; ++c)
                sum += frames[n * channels + c];
            input_[n] = sum * norm * window_[n];
        }
        fn_(tx_, output_, input_, sizeof(AVComplexFloat));
        // The Hann window averages one half, so a sine centred on a bin gives a quarter of kSize
        // times its amplitude. With 1024 samples and 512 bins, amplitude 0.5 gives 128, and 2 *
        // 128 / 512 is 0.5 again. Bin 0 has no mirrored half, so it is not doubled.
        for (int k = 0; k < Fft::kBins; ++k)
            out[k] = (k == 0 ? 1.0f : 2.0f) * std::hypot(output_[k].re, output_[k].im) /
                     float(Fft::kBins);
    }

private:
    float window_[Fft::kSize];
    AVTXContext* tx_ = nullptr;
    av_tx_fn fn_ = nullptr;
    float* input_ = nullptr;
    AVComplexFloat* output_ = nullptr;
};

std::vector<int16_t> Music() {
    std::vector<int16_t> frames(size_t(Fft::kSize) * 2);
    for (int i = 0; i < Fft::kSize; ++i) {
        const double t = i / 44100.0;
        // The last term is repeatable noise from -100 to 100: i = 1 gives 7919 % 201 - 100 = -20.
        // The peaks add up to at most 12100, well inside int16_t.
        frames[2 * i] = int16_t(9000 * std::sin(2 * M_PI * 220 * t) +
                                3000 * std::sin(2 * M_PI * 5000 * t) + (i * 7919 % 201) - 100);
        frames[2 * i + 1] = int16_t(9000 * std::sin(2 * M_PI * 330 * t));
    }
    return frames;
}

// Works on both classes because their Spectrum calls take the same arguments. The object comes by
// reference, as AvTxSpectrum owns raw buffers that its destructor frees.
template <typename Spectrum> double SecondsPerRun(const std::vector<int16_t>& music, Spectrum& s) {
    std::vector<float> out(Fft::kBins);
    const auto start = Clock::now();
    for (int i = 0; i < kSpectraPerRun; ++i)
        s.Spectrum(music.data(), 2, out.data());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The volatile read makes the result count as used, so the timed loop cannot be dropped as
    // dead code.
    volatile float sink = out[7];
    (void)sink;
    return seconds;
}

using quibbench::Median;

} // namespace

int main() {
    Fft own;
    AvTxSpectrum reference;
    if (!reference.Ok()) {
        std::puts("av_tx could not be set up");
        return 1;
    }
    const std::vector<int16_t> music = Music();
    std::vector<float> a(Fft::kBins), b(Fft::kBins);
    own.Spectrum(music.data(), 2, a.data());
    reference.Spectrum(music.data(), 2, b.data());
    float largest = 0.0f;
    for (int k = 0; k < Fft::kBins; ++k)
        largest = std::max(largest, std::fabs(a[k] - b[k]));

    std::vector<double> ownRuns, referenceRuns;
    for (int r = 0; r < kRuns; ++r) {
        ownRuns.push_back(SecondsPerRun(music, own));
        referenceRuns.push_back(SecondsPerRun(music, reference));
    }
    const double ownUs = Median(ownRuns) / kSpectraPerRun * 1e6;
    const double referenceUs = Median(referenceRuns) / kSpectraPerRun * 1e6;
    const double ratio = ownUs / referenceUs;
    // Microseconds times 50 is the time used per second; over 1e6 and times 100 leaves the 1e4.
    // For example, 4 us is 0.02 %.
    std::printf("own real FFT      %.2f us a spectrum (%.4f %% of a core at 50 a second)\n", ownUs,
                ownUs * 50 / 1e4);
    std::printf("av_tx real FFT    %.2f us a spectrum\n", referenceUs);
    std::printf("ratio own / av_tx %.2f  (goal <= 2.0: %s)\n", ratio,
                ratio <= 2.0 ? "met" : "NOT met");
    std::printf("largest difference between the spectra: %.2e (full scale 1.0)\n", largest);
    return 0;
}
