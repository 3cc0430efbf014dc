#pragma once

#include "platform/audio/LatestValue.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace quibaudio {

// The ten-band graphic equaliser with a pre-amp on the mixed 44 100 Hz stereo
// output: one peaking biquad (RBJ cookbook, one octave wide) per band that is
// not at 0 dB, in series, then the pre-amp gain. Bands at 0 dB are left out
// and a 0 dB pre-amp is not applied, so a flat or disabled equaliser leaves
// the mix bit for bit as it was.
//
// Threads: the setters and getters run on any caller's thread and take only
// `settingsLock_`, which the output never takes; each change computes the
// coefficients there and hands them over through a LatestValue. Process runs
// on the output thread only (one at a time) and neither locks nor allocates;
// it picks up a change at its next call.
class Equalizer {
public:
    static constexpr int kBands = 10;
    static constexpr float kMaxGainDb = 12.0f;
    static constexpr std::array<double, kBands> kCentreHz = {31,   62,   125,  250,  500,
                                                             1000, 2000, 4000, 8000, 16000};

    Equalizer();

    // False (nothing changes) for a band outside 0..9 or a gain outside ±12 dB.
    bool SetBand(int band, float gainDb);
    bool SetPreamp(float gainDb);
    void SetEnabled(bool enabled);
    float Band(int band) const;
    float Preamp() const;
    bool Enabled() const;

    // Output thread: filters `frames` interleaved stereo frames in place.
    void Process(float* samples, uint32_t frames);
    // Output thread, or while no output runs: forgets the filters' past samples.
    void ResetState();

private:
    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };
    struct Coefficients {
        bool active = false; // false: pass the mix through untouched
        double preamp = 1.0; // linear gain; exactly 1.0 is skipped
        int count = 0;       // bands in use, in band order
        std::array<int, kBands> band{};
        std::array<Biquad, kBands> filter{};
    };
    // Left and right together (a GCC/Clang vector of two doubles).
    typedef double Pair __attribute__((vector_size(16)));
    // The transposed direct form II state of one filter for both channels.
    struct State {
        Pair s1 = {0, 0};
        Pair s2 = {0, 0};
    };
    static constexpr int kBandsPerPass = 4;

    void PublishLocked();
    template <int N>
    void Cascade(const Coefficients& c, int first, float* samples, uint32_t frames);
    static Biquad Peaking(double centreHz, double gainDb);

    mutable std::mutex settingsLock_;
    std::array<float, kBands> bandDb_{}; // under settingsLock_
    float preampDb_ = 0.0f;              // under settingsLock_
    bool enabled_ = false;               // under settingsLock_
    LatestValue<Coefficients> coefficients_;

    // Output thread only.
    std::array<State, kBands> state_{};
    std::array<bool, kBands> wasInUse_{};
};

} // namespace quibaudio
