// The resampling back end, libquibaudio-swr.so: libswresample and libavutil
// only.
#include "platform/audio/BackendTables.h"
#include "platform/audio/OutputClock.h"

extern "C" {
#include <libswresample/swresample.h>
}

#include <new>

namespace quibaudio {

namespace {

struct SwrFree {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
using SwrContextPtr = std::unique_ptr<SwrContext, SwrFree>;

// Builds a ready context from 16-bit interleaved input to float stereo at kOutputRate, or gives
// null when a step fails. The matrix has to be set before swr_init, which fixes the conversion.
SwrContextPtr NewContext(int rate, int channels) {
    AVChannelLayout in{};
    av_channel_layout_default(&in, channels);
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* raw = nullptr;
    int rc = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_FLT, kOutputRate, &in, AV_SAMPLE_FMT_S16,
                                 rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    SwrContextPtr swr(raw);
    if (rc >= 0 && channels == 1) {
        // A mono stream plays at full level on both sides (the resampler's
        // default would put it 3 dB down as a centre channel).
        const double both[2] = {1.0, 1.0};
        // One input column, hence the stride of 1: a steady 16384 comes out as 0.5 on the left and
        // on the right.
        rc = swr_set_matrix(swr.get(), both, 1);
    }
    // A negative rc skips swr_init, so a failed allocation never reaches it as a null context.
    if (rc < 0 || swr_init(swr.get()) < 0)
        return nullptr;
    return swr;
}

class SwrResampler final : public Resampler {
public:
    SwrResampler(int rate, int channels, SwrContextPtr swr)
        : rate_(rate)
        , channels_(channels)
        , swr_(std::move(swr)) {}

    int Convert(const int16_t* in, int frames, float* out, int capacity) override {
        if (!swr_)
            return -1;
        const auto* from = reinterpret_cast<const uint8_t*>(in);
        auto* to = reinterpret_cast<uint8_t*>(out);
        // Input whose output does not fit in `capacity` frames stays buffered in the context for a
        // later call.
        return swr_convert(swr_.get(), &to, capacity, &from, frames);
    }

    int Flush(float* out, int capacity) override {
        if (!swr_)
            return -1;
        auto* to = reinterpret_cast<uint8_t*>(out);
        // Null input makes libswresample hand out the frames it still holds back.
        return swr_convert(swr_.get(), &to, capacity, nullptr, 0);
    }

    bool Reset() override {
        // A new context drops the old one's buffered input and filter history, so no earlier audio
        // reaches later output. After a failure swr_ is null, and Convert and Flush give -1 until
        // a later Reset succeeds.
        swr_ = NewContext(rate_, channels_);
        return swr_ != nullptr;
    }

private:
    int rate_;
    int channels_;
    SwrContextPtr swr_;
};

// The caller owns the returned object; `error` is written only on failure.
Resampler* MakeSwrResampler(int rate, int channels, std::string* error) {
    SwrContextPtr swr = NewContext(rate, channels);
    auto* resampler =
        swr ? new (std::nothrow) SwrResampler(rate, channels, std::move(swr)) : nullptr;
    if (!resampler)
        *error = "cannot convert " + std::to_string(channels) + " channels at " +
                 std::to_string(rate) + " Hz to the output's format";
    return resampler;
}

constexpr ResamplerTable kTable{ResamplerTable::kVersion, &MakeSwrResampler};

} // namespace

} // namespace quibaudio

extern "C" __attribute__((visibility("default"))) const quibaudio::ResamplerTable*
quib_swr_backend(uint32_t version) {
    return version == quibaudio::ResamplerTable::kVersion ? &quibaudio::kTable : nullptr;
}
