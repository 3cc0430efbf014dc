#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quibaudio {

// Converts a stream's 16-bit frames at its own rate and channel count to the
// output's stereo floats at the output rate (mono at full level on both
// sides). Made on the thread that opens the stream, then used by its decoder
// thread alone.
class Resampler {
public:
    virtual ~Resampler() = default;
    // Converts `frames` frames of `in` into at most `capacity` output frames
    // at `out`; the count written, or a negative number on failure.
    virtual int Convert(const int16_t* in, int frames, float* out, int capacity) = 0;
    // Writes what the resampler still holds at the end of the stream.
    virtual int Flush(float* out, int capacity) = 0;
    // Forgets what it holds, for frames that do not follow the last ones (a
    // seek); false when it could not start over and converts no more.
    virtual bool Reset() = 0;
};

// A resampler from `rate` Hz and `channels` channels, from the resampling
// back end (loaded on the first call); nullptr with `error` set otherwise.
std::unique_ptr<Resampler> MakeResampler(int rate, int channels, std::string& error);

} // namespace quibaudio
