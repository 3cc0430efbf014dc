#pragma once

#include "platform/audio/FfmpegTypes.h"

#include <cstdint>

namespace quibaudio {

// The 1024-point spectrum of one block of frames: the frames are averaged to
// mono, scaled to -1..1, Hann windowed (periodic) and transformed with
// libavutil's real FFT; out[0] = |X0| / 512, out[k] = 2 |Xk| / 512, so a
// full-scale sine on a bin gives 1.0 there.
// Thread: one caller at a time (the library calls it under its API lock).
class Fft {
public:
    static constexpr int kSize = 1024;
    static constexpr int kBins = kSize / 2;

    Fft();
    bool Ok() const { return tx_ != nullptr; }
    // frames: kSize frames of `channels` interleaved samples; out: kBins floats.
    void Spectrum(const int16_t* frames, int channels, float* out);

private:
    TxPtr tx_;
    av_tx_fn fn_ = nullptr;
    AvBuffer<float> window_;
    AvBuffer<float> input_;
    AvBuffer<AVComplexFloat> output_;
};

} // namespace quibaudio
