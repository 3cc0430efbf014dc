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
};

} // namespace quibaudio
