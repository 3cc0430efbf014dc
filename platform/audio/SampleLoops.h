#pragma once

#include <cstddef>
#include <cstdint>

namespace quibaudio {

// The per-sample loops of the decoder thread and the mixer. Each runs in blocks of a fixed
// count and then over the rest: at -O2 the compiler vectorises a loop only when it needs no
// scalar epilogue, so a block of known length is what turns these into SIMD. Element-wise
// float operations in the same order give the same values either way.
inline constexpr size_t kSampleBlock = 16;

// dst += src x gain over n floats.
inline void AddScaled(float* __restrict dst, const float* __restrict src, size_t n, float gain) {
    size_t k = 0;
    for (; k + kSampleBlock <= n; k += kSampleBlock)
        for (size_t j = 0; j < kSampleBlock; ++j)
            dst[k + j] += src[k + j] * gain;
    for (; k < n; ++k)
        dst[k] += src[k] * gain;
}

// dst += (x / 32768) x gain over n samples: the two products of converting first and
// mixing after, so the mix is the same to the bit.
inline void AddScaledS16(float* __restrict dst, const int16_t* __restrict src, size_t n,
                         float gain) {
    constexpr float kScale = 1.0f / 32768.0f;
    size_t k = 0;
    for (; k + kSampleBlock <= n; k += kSampleBlock)
        for (size_t j = 0; j < kSampleBlock; ++j)
            dst[k + j] += float(src[k + j]) * kScale * gain;
    for (; k < n; ++k)
        dst[k] += float(src[k]) * kScale * gain;
}

// The same for mono frames into stereo ones, both sides alike.
inline void AddScaledMonoS16(float* __restrict dst, const int16_t* __restrict src, size_t frames,
                             float gain) {
    constexpr float kScale = 1.0f / 32768.0f;
    size_t f = 0;
    for (; f + kSampleBlock <= frames; f += kSampleBlock)
        for (size_t j = 0; j < kSampleBlock; ++j) {
            const float v = float(src[f + j]) * kScale * gain;
            dst[2 * (f + j)] += v;
            dst[2 * (f + j) + 1] += v;
        }
    for (; f < frames; ++f) {
        const float v = float(src[f]) * kScale * gain;
        dst[2 * f] += v;
        dst[2 * f + 1] += v;
    }
}

// dst x= gain over n floats.
inline void Scale(float* __restrict dst, size_t n, float gain) {
    size_t k = 0;
    for (; k + kSampleBlock <= n; k += kSampleBlock)
        for (size_t j = 0; j < kSampleBlock; ++j)
            dst[k + j] *= gain;
    for (; k < n; ++k)
        dst[k] *= gain;
}

} // namespace quibaudio
