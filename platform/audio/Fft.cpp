#include "platform/audio/Fft.h"

#include <cmath>
#include <numbers>

namespace quibaudio {

Fft::Fft()
    : window_(static_cast<float*>(av_malloc(sizeof(float) * kSize)))
    , input_(static_cast<float*>(av_malloc(sizeof(float) * (kSize + 2))))
    , output_(static_cast<AVComplexFloat*>(av_malloc(sizeof(AVComplexFloat) * (kBins + 1)))) {
    if (!window_ || !input_ || !output_)
        return;
    for (int n = 0; n < kSize; ++n)
        window_[n] = float(0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * n / kSize)));
    AVTXContext* tx = nullptr;
    const float scale = 1.0f;
    if (av_tx_init(&tx, &fn_, AV_TX_FLOAT_RDFT, 0, kSize, &scale, 0) == 0)
        tx_.reset(tx);
}

void Fft::Spectrum(const int16_t* frames, int channels, float* out) {
    const int used = channels >= 2 ? 2 : 1;
    const float norm = 1.0f / (32768.0f * float(used));
    for (int n = 0; n < kSize; ++n) {
        float sum = 0.0f;
        for (int c = 0; c < used; ++c)
            sum += frames[n * channels + c];
        input_[n] = sum * norm * window_[n];
    }
    fn_(tx_.get(), output_.get(), input_.get(), sizeof(AVComplexFloat));
    for (int k = 0; k < kBins; ++k) {
        const float magnitude = std::hypot(output_[k].re, output_[k].im);
        out[k] = (k == 0 ? 1.0f : 2.0f) * magnitude / float(kBins);
    }
}

} // namespace quibaudio
