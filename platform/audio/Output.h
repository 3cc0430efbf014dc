#pragma once

#include <cstdint>
#include <functional>

namespace quibaudio {

class Mixer;

// A sound output: it pulls mixed frames (44 100 Hz, stereo floats) from the
// mixer on its own thread. Start and the destructor are called by the thread
// that owns the library (under its API lock); the destructor returns only
// once the output thread no longer runs the mixer.
class Output {
public:
    virtual ~Output() = default;
    // Starts pulling; false (with the reason in LastError) on failure.
    virtual bool Start() = 0;
    // Drops what the device holds but has not played yet, so that a stop, a seek or a
    // new stream is heard at once; the mixer goes on from the frames it has mixed.
    // Called without the mixer lock. Outputs with little buffering ignore it.
    virtual void Discard() {}
    // Changes the mix's gain with the output held still (no mix in between): `change`
    // gets whether the output can apply the change to what it holds and returns the
    // factor by which the gain of everything mixed so far changed (negative: none,
    // the mixer ramps as usual); the output then rescales what it still holds, so the
    // change is heard at once. Outputs with little buffering hold nothing to rescale.
    virtual void ChangeGain(const std::function<float(bool rescalable)>& change) { change(false); }
};

} // namespace quibaudio
