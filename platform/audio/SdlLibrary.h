#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace quibaudio {

// The SDL2 audio functions the library calls, from libSDL2-2.0.so.0 loaded
// on first use: the default output is libpulse's, and SDL serves only
// numbered devices, other drivers and machines without a sound server, so a
// player that never needs it does not map it.
struct SdlLibrary {
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_GetNumAudioDevices) GetNumAudioDevices;
    decltype(&SDL_GetAudioDeviceName) GetAudioDeviceName;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
};

// SDL, loaded on the first call and kept for the process; nullptr with
// `error` set when it cannot be (on this and every later call).
const SdlLibrary* Sdl(std::string& error);

} // namespace quibaudio
