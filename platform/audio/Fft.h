#pragma once

#include <array>
#include <cstdint>

namespace quibaudio {

// The 1024-point spectrum of one block of frames: the frames are averaged to
// mono, scaled to -1..1, Hann windowed (periodic) and transformed with a real
// FFT (a 512-point complex one over the even and odd samples, then split);
// out[0] = |X0| / 512, out[k] = 2 |Xk| / 512, so a full-scale sine on a bin
// gives 1.0 there.
// Thread: one caller at a time (the library calls it under its API lock).
class Fft {
public:
    static constexpr int kSize = 1024;
    static constexpr int kBins = kSize / 2;

    Fft();
    // frames: kSize frames of `channels` interleaved samples; out: kBins floats.
    void Spectrum(const int16_t* frames, int channels, float* out);

private:
    static constexpr int kHalf = kSize / 2; // the complex transform's length

    void TransformHalf();

    std::array<float, kSize> window_{};
    std::array<uint16_t, kHalf> reversed_{}; // bit-reversed index of each input pair
    std::array<float, kHalf / 2> cos_{};     // e^(-2 pi i k / kHalf) = cos_[k] + i sin_[k]
    std::array<float, kHalf / 2> sin_{};
    std::array<float, kBins> splitCos_{}; // e^(-2 pi i k / kSize), for the split
    std::array<float, kBins> splitSin_{};
    std::array<float, kHalf> re_{};
    std::array<float, kHalf> im_{};
};

} // namespace quibaudio
