/*
 * Loads SDL2 at run time and fills a table of function pointers from it, once per process. Load
 * does the work, and Sdl keeps its outcome, success or failure, behind a once_flag for later
 * callers.
 */
#include "platform/audio/SdlLibrary.h"

#include "platform/audio/SharedObject.h"

#include <memory>
#include <mutex>

namespace quibaudio {

namespace {

constexpr const char* kSoname = "libSDL2-2.0.so.0";

struct LoadedSdl {
    std::unique_ptr<SharedObject> object;
    SdlLibrary functions{};
    bool ok = false;
    std::string error;
};

LoadedSdl Load() {
    LoadedSdl sdl;
    std::string& error = sdl.error;
    std::unique_ptr<SharedObject> object = SharedObject::Open(kSoname, error);
    SdlLibrary& f = sdl.functions;
    // The && chain stops at the first failure, so error names that symbol, or why the object did
    // not open.
    sdl.ok = object && object->Resolve("SDL_InitSubSystem", f.InitSubSystem, error) &&
             object->Resolve("SDL_QuitSubSystem", f.QuitSubSystem, error) &&
             object->Resolve("SDL_GetError", f.GetError, error) &&
             object->Resolve("SDL_GetNumAudioDevices", f.GetNumAudioDevices, error) &&
             object->Resolve("SDL_GetAudioDeviceName", f.GetAudioDeviceName, error) &&
             object->Resolve("SDL_OpenAudioDevice", f.OpenAudioDevice, error) &&
             object->Resolve("SDL_PauseAudioDevice", f.PauseAudioDevice, error) &&
             object->Resolve("SDL_CloseAudioDevice", f.CloseAudioDevice, error);
    // On failure the object stays in the local pointer, which closes it on return.
    if (sdl.ok)
        sdl.object = std::move(object);
    else
        error = std::string("SDL audio: cannot load ") + kSoname + ": " + error;
    return sdl;
}

} // namespace

const SdlLibrary* Sdl(std::string& error) {
    // Never unloaded: SDL's threads and atexit work must find it mapped.
    static std::once_flag once;
    // Held by a raw pointer that is not deleted, so no static destructor closes the library at
    // exit.
    static LoadedSdl* sdl = nullptr;
    std::call_once(once, [] { sdl = new LoadedSdl(Load()); });
    if (!sdl->ok) {
        error = sdl->error;
        return nullptr;
    }
    return &sdl->functions;
}

} // namespace quibaudio
