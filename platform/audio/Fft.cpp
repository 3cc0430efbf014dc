/*
 * Computes a magnitude spectrum with tables built once in the constructor. Spectrum packs pairs of
 * windowed samples into re_ and im_ in bit-reversed order, TransformHalf transforms them in place,
 * and the split step recovers the bins of the real signal. The work arrays are members, so one
 * object cannot serve two calls at once.
 */
#include "platform/audio/Fft.h"

#include <cmath>
#include <numbers>

namespace quibaudio {

Fft::Fft() {
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    for (int n = 0; n < kSize; ++n)
        window_[n] = float(0.5 * (1.0 - std::cos(kTwoPi * n / kSize)));
    int bits = 0;
    while ((1 << bits) < kHalf)
        ++bits;
    for (int m = 0; m < kHalf; ++m) {
        int r = 0;
        // kHalf = 512 gives 9 bits, so m = 1 maps to 256 and m = 3 to 384.
        for (int b = 0; b < bits; ++b)
            r |= ((m >> b) & 1) << (bits - 1 - b);
        reversed_[m] = uint16_t(r);
    }
    for (int k = 0; k < kHalf / 2; ++k) {
        cos_[k] = float(std::cos(kTwoPi * k / kHalf));
        sin_[k] = float(-std::sin(kTwoPi * k / kHalf));
    }
    for (int k = 0; k < kBins; ++k) {
        splitCos_[k] = float(std::cos(kTwoPi * k / kSize));
        splitSin_[k] = float(-std::sin(kTwoPi * k / kSize));
    }
}

// In place over re_/im_, which hold the input in bit-reversed order.
void Fft::TransformHalf() {
    for (int len = 2; len <= kHalf; len <<= 1) {
        const int half = len / 2;
        // The shorter transforms reuse the full-length table by striding through it: len = 2 has a
        // step of 256, len = 512 a step of 1.
        const int step = kHalf / len;
        for (int start = 0; start < kHalf; start += len) {
            for (int j = 0; j < half; ++j) {
                const float wr = cos_[j * step];
                const float wi = sin_[j * step];
                const int a = start + j;
                const int b = a + half;
                const float tr = re_[b] * wr - im_[b] * wi;
                const float ti = re_[b] * wi + im_[b] * wr;
                // The b outputs are written first because they still need the old values at a.
                re_[b] = re_[a] - tr;
                im_[b] = im_[a] - ti;
                re_[a] += tr;
                im_[a] += ti;
            }
        }
    }
}

void Fft::Spectrum(const int16_t* frames, int channels, float* out) {
    // With more than two channels, the first two are averaged and the rest ignored.
    const int used = channels >= 2 ? 2 : 1;
    const float norm = 1.0f / (32768.0f * float(used));
    auto sample = [&](int n) {
        float sum = 0.0f;
        for (int c = 0; c < used; ++c)
            sum += frames[n * channels + c];
        return sum * norm * window_[n];
    };
    // z[m] = x[2m] + i x[2m + 1]
    for (int m = 0; m < kHalf; ++m) {
        re_[reversed_[m]] = sample(2 * m);
        im_[reversed_[m]] = sample(2 * m + 1);
    }
    TransformHalf();
    // X[k] = E[k] + e^(-2 pi i k / kSize) O[k], with E and O the transforms of
    // the even and odd samples: E = (Z[k] + conj Z[-k]) / 2,
    // O = (Z[k] - conj Z[-k]) / 2i.
    for (int k = 0; k < kBins; ++k) {
        // The mask wraps index 512 to 0, so bin 0 mirrors itself while bin 1 pairs with 511.
        const int mirror = (kHalf - k) & (kHalf - 1);
        const float er = 0.5f * (re_[k] + re_[mirror]);
        const float ei = 0.5f * (im_[k] - im_[mirror]);
        const float orr = 0.5f * (im_[k] + im_[mirror]);
        const float oi = -0.5f * (re_[k] - re_[mirror]);
        const float xr = er + splitCos_[k] * orr - splitSin_[k] * oi;
        const float xi = ei + splitCos_[k] * oi + splitSin_[k] * orr;
        // Doubling makes up for the mirrored negative-frequency half, which bin 0 lacks. A
        // full-scale sine on a bin has |X| = 1024 / 2 * 0.5 = 256 after the window, and 2 * 256 /
        // 512 = 1.
        out[k] = (k == 0 ? 1.0f : 2.0f) * std::sqrt(xr * xr + xi * xi) / float(kBins);
    }
}

} // namespace quibaudio
