#pragma once

#include <cstdint>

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
};

} // namespace quibaudio
