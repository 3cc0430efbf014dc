#pragma once

#include "platform/audio/Output.h"
#include "platform/audio/OutputClock.h"

#include "platform/audio/SdlLibrary.h"

#include <string>
#include <vector>

namespace quibaudio {

// Keeps SDL's audio subsystem initialised for as long as it lives.
class SdlAudioLease {
public:
    SdlAudioLease();
    ~SdlAudioLease();
    SdlAudioLease(const SdlAudioLease&) = delete;
    SdlAudioLease& operator=(const SdlAudioLease&) = delete;
    bool Ok() const { return sdl_ != nullptr; }
    // The SDL it holds, when Ok.
    const SdlLibrary& Functions() const { return *sdl_; }
    // Why it is not Ok.
    const std::string& Error() const { return error_; }

private:
    const SdlLibrary* sdl_ = nullptr;
    std::string error_;
};

// The names of SDL's real output devices, in SDL's order (device n is entry n - 1).
std::vector<std::string> SdlOutputDeviceNames();

// A real output through SDL2 at 44 100 Hz stereo floats. SDL's audio thread
// calls the mixer; it never waits for a disk, a decoder or the UI thread
// (the mixer's lock is held by API calls only for constant-time work).
class SdlOutput : public Output {
public:
    // device: -1 the default output, n >= 1 the n-th output SDL lists.
    SdlOutput(Mixer& mixer, OutputClock& clock, int device);
    ~SdlOutput() override;
    bool Start() override;

private:
    static void Callback(void* self, Uint8* stream, int bytes);

    Mixer& mixer_;
    OutputClock& clock_;
    int device_;
    SdlAudioLease lease_;
    SDL_AudioDeviceID id_ = 0;
};

} // namespace quibaudio
