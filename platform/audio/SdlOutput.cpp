/*
 * Plays the mixer's output through an SDL audio device and lists the devices SDL offers. A lease
 * brings up the audio subsystem for its own lifetime; Start opens the device, configures the clock
 * and unpauses, after which SDL's thread pulls frames through Callback into the mixer.
 */
#include "platform/audio/SdlOutput.h"

#include "platform/audio/LastError.h"
#include "platform/audio/Mixer.h"

namespace quibaudio {

namespace {
constexpr Uint16 kBufferFrames = 1024;
}

SdlAudioLease::SdlAudioLease() {
    const SdlLibrary* sdl = Sdl(error_);
    if (!sdl)
        return;
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("SDL audio: ") + sdl->GetError();
        return;
    }
    // Set last, so a non-null sdl_ means the subsystem was initialised and the destructor owes one
    // matching quit. SDL counts these pairs, so several leases can overlap.
    sdl_ = sdl;
}

SdlAudioLease::~SdlAudioLease() {
    if (sdl_)
        sdl_->QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::string> SdlOutputDeviceNames() {
    SdlAudioLease lease;
    std::vector<std::string> names;
    if (!lease.Ok())
        return names;
    const SdlLibrary& sdl = lease.Functions();
    const int count = sdl.GetNumAudioDevices(0);
    for (int i = 0; i < count; ++i)
        if (const char* name = sdl.GetAudioDeviceName(i, 0))
            names.emplace_back(name);
    return names;
}

SdlOutput::SdlOutput(Mixer& mixer, OutputClock& clock, int device)
    : mixer_(mixer)
    , clock_(clock)
    , device_(device) {}

SdlOutput::~SdlOutput() {
    // Closed in the destructor body because lease_, destroyed after it, shuts the audio subsystem
    // down.
    if (id_ != 0)
        lease_.Functions().CloseAudioDevice(id_); // returns once the callback no longer runs
}

bool SdlOutput::Start() {
    if (!lease_.Ok()) {
        SetLastError(lease_.Error());
        return false;
    }
    const SdlLibrary& sdl = lease_.Functions();
    const char* name = nullptr;
    // Devices count from 1 here and from 0 in SDL, so device 1 asks for index 0. Below 1 the name
    // stays null, which SDL takes as the default output.
    if (device_ >= 1) {
        const int count = sdl.GetNumAudioDevices(0);
        if (device_ > count) {
            SetLastError("no audio output device " + std::to_string(device_) + " (there are " +
                         std::to_string(std::max(count, 0)) + ")");
            return false;
        }
        name = sdl.GetAudioDeviceName(device_ - 1, 0);
    }
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = kOutputChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // With no changes allowed (the last 0), SDL converts for the hardware itself, so Callback can
    // rely on the requested float format and channels.
    id_ = sdl.OpenAudioDevice(name, 0, &want, &have, 0);
    if (id_ == 0) {
        SetLastError(std::string("SDL audio: ") + sdl.GetError());
        return false;
    }
    // Right after a callback the device holds about the buffer just written
    // plus the server's own few milliseconds (PulseAudio on a null sink
    // reported 17 ms of buffer and 4 ms of sink latency for 23 ms buffers).
    const uint32_t serverFrames = kOutputRate * 5 / 1000;
    // At 44 100 Hz the server's share is 220 frames, so a 1024-frame buffer gives 1244. SDL opens
    // devices paused, so the clock is configured before the first callback.
    clock_.Configure(have.samples + serverFrames, serverFrames, true);
    sdl.PauseAudioDevice(id_, 0);
    return true;
}

void SdlOutput::Callback(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<SdlOutput*>(self);
    // For stereo floats a frame is 8 bytes: 8192 bytes make 1024 frames.
    const auto frames = uint32_t(bytes) / (sizeof(float) * kOutputChannels);
    out->mixer_.Render(reinterpret_cast<float*>(stream), frames);
}

} // namespace quibaudio
