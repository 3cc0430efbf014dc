// A back end of another version of the library: it has the entry but no
// table this library asks for.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) const void* quib_ffmpeg_backend(uint32_t) {
    return nullptr;
}
