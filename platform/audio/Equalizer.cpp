/*
 * Turns gain settings into biquad coefficients and runs the output's samples through them. Each
 * accepted setter call changes its field under settingsLock_ and rebuilds the whole coefficient
 * set, which PublishLocked hands to the output side. Process takes one set per call, clears the
 * state of bands that have just come into use, runs the bands in groups through Cascade and
 * applies the pre-amp last. Filter state is kept by band number, so it carries on from one buffer
 * to the next.
 */
#include "platform/audio/Equalizer.h"

#include "platform/audio/OutputClock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quibaudio {

namespace {

// One octave between neighbouring centres: Q = sqrt(2) / (2 - 1).
constexpr double kOctaveQ = std::numbers::sqrt2;

// NaN and infinity are refused too, so neither can reach the coefficients and spread into the
// filter state.
bool ValidGain(float gainDb) {
    return std::isfinite(gainDb) && std::fabs(gainDb) <= Equalizer::kMaxGainDb;
}

} // namespace

Equalizer::Equalizer() {
    std::lock_guard lock(settingsLock_);
    PublishLocked();
}

bool Equalizer::SetBand(int band, float gainDb) {
    if (band < 0 || band >= kBands || !ValidGain(gainDb))
        return false;
    std::lock_guard lock(settingsLock_);
    bandDb_[size_t(band)] = gainDb;
    PublishLocked();
    return true;
}

bool Equalizer::SetPreamp(float gainDb) {
    if (!ValidGain(gainDb))
        return false;
    std::lock_guard lock(settingsLock_);
    preampDb_ = gainDb;
    PublishLocked();
    return true;
}

void Equalizer::SetEnabled(bool enabled) {
    std::lock_guard lock(settingsLock_);
    enabled_ = enabled;
    PublishLocked();
}

float Equalizer::Band(int band) const {
    std::lock_guard lock(settingsLock_);
    return band >= 0 && band < kBands ? bandDb_[size_t(band)] : 0.0f;
}

float Equalizer::Preamp() const {
    std::lock_guard lock(settingsLock_);
    return preampDb_;
}

bool Equalizer::Enabled() const {
    std::lock_guard lock(settingsLock_);
    return enabled_;
}

// The square root of the linear gain is used because it scales alpha up in the numerator and down
// in the denominator, and at the centre the two factors multiply to the full gain. For 12 dB, a =
// 10^0.3 = 1.995 and the peak is a * a = 3.98.
Equalizer::Biquad Equalizer::Peaking(double centreHz, double gainDb) {
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w0 = 2.0 * std::numbers::pi * centreHz / kOutputRate;
    const double alpha = std::sin(w0) / (2.0 * kOctaveQ);
    const double cosW0 = std::cos(w0);
    const double a0 = 1.0 + alpha / a;
    Biquad f;
    f.b0 = (1.0 + alpha * a) / a0;
    f.b1 = -2.0 * cosW0 / a0;
    f.b2 = (1.0 - alpha * a) / a0;
    f.a1 = -2.0 * cosW0 / a0;
    f.a2 = (1.0 - alpha / a) / a0;
    return f;
}

// The caller holds settingsLock_. Filter slots from count onwards keep what they held and are not
// read.
void Equalizer::PublishLocked() {
    Coefficients& c = coefficients_.Back();
    c.count = 0;
    c.preamp = preampDb_ == 0.0f ? 1.0 : std::pow(10.0, double(preampDb_) / 20.0);
    for (int b = 0; b < kBands; ++b) {
        if (bandDb_[size_t(b)] == 0.0f)
            continue;
        // The band number goes with the filter because a band's slot can change: if bands 2 and 5
        // are in use and 2 returns to 0 dB, band 5 moves from slot 1 to slot 0 but still finds its
        // past in state_[5].
        c.band[size_t(c.count)] = b;
        c.filter[size_t(c.count)] = Peaking(kCentreHz[size_t(b)], bandDb_[size_t(b)]);
        ++c.count;
    }
    c.active = enabled_ && (c.count > 0 || c.preamp != 1.0);
    coefficients_.Publish();
}

template <int N>
void Equalizer::Cascade(const Coefficients& c, int first, float* samples, uint32_t frames) {
    Pair b0[N], b1[N], b2[N], a1[N], a2[N], s1[N], s2[N];
    for (int j = 0; j < N; ++j) {
        const Biquad& f = c.filter[size_t(first + j)];
        b0[j] = Pair{f.b0, f.b0};
        b1[j] = Pair{f.b1, f.b1};
        b2[j] = Pair{f.b2, f.b2};
        a1[j] = Pair{f.a1, f.a1};
        a2[j] = Pair{f.a2, f.a2};
        const State& st = state_[size_t(c.band[size_t(first + j)])];
        s1[j] = st.s1;
        s2[j] = st.s2;
    }
    for (uint32_t i = 0; i < frames; ++i) {
        Pair x = {samples[2 * i], samples[2 * i + 1]};
        for (int j = 0; j < N; ++j) {
            const Pair y = b0[j] * x + s1[j];
            // s1 has to be updated before s2, as it needs the s2 left by the previous frame.
            s1[j] = b1[j] * x - a1[j] * y + s2[j];
            s2[j] = b2[j] * x - a2[j] * y;
            x = y;
        }
        samples[2 * i] = float(x[0]);
        samples[2 * i + 1] = float(x[1]);
    }
    for (int j = 0; j < N; ++j) {
        State& st = state_[size_t(c.band[size_t(first + j)])];
        // Silence would decay the state into slow subnormal numbers.
        for (int ch = 0; ch < 2; ++ch) {
            st.s1[ch] = std::fabs(s1[j][ch]) < 1e-30 ? 0.0 : s1[j][ch];
            st.s2[ch] = std::fabs(s2[j][ch]) < 1e-30 ? 0.0 : s2[j][ch];
        }
    }
}

void Equalizer::ResetState() {
    state_ = {};
    wasInUse_ = {};
}

void Equalizer::Process(float* samples, uint32_t frames) {
    const Coefficients& c = coefficients_.Take();
    std::array<bool, kBands> inUse{};
    if (c.active)
        for (int k = 0; k < c.count; ++k)
            inUse[size_t(c.band[size_t(k)])] = true;
    // A band that comes into use starts from silence, not from its old past.
    for (int b = 0; b < kBands; ++b)
        if (inUse[size_t(b)] && !wasInUse_[size_t(b)])
            state_[size_t(b)] = {};
    // Stored before the early return, so a call that finds the equaliser disabled marks every band
    // unused, and enabling it again starts from silence.
    wasInUse_ = inUse;
    if (!c.active)
        return;
    // Up to four bands per pass over the buffer: their recurrences overlap, and the
    // two channels go together in one vector, so the pass is not bound by the
    // latency of one filter's feedback.
    for (int k = 0; k < c.count; k += kBandsPerPass) {
        // With six bands in use, k = 0 runs four and k = 4 runs the last two.
        switch (std::min(kBandsPerPass, c.count - k)) {
        case 1:
            Cascade<1>(c, k, samples, frames);
            break;
        case 2:
            Cascade<2>(c, k, samples, frames);
            break;
        case 3:
            Cascade<3>(c, k, samples, frames);
            break;
        default:
            Cascade<4>(c, k, samples, frames);
            break;
        }
    }
    if (c.preamp != 1.0) {
        const float g = float(c.preamp);
        for (uint32_t i = 0; i < frames * 2; ++i)
            samples[i] *= g;
    }
}

} // namespace quibaudio
