// Media files of any content through the audio library's openers and every
// stream call, on the null output with the manual clock.

#include "tests/platform/audio/ExerciseStream.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string& InputPath() {
    static std::string path;
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    InputPath() = std::string(tmp && *tmp ? tmp : "/tmp") + "/quib-fuzz-audio-" +
                  std::to_string(::getpid()) + ".bin";
    if (!BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr) || !QuibNull_SetManualClock(1)) {
        std::fprintf(stderr, "FuzzAudioStream: %s\n", QuibAudio_LastError());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = InputPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
        std::abort();
    quibaudiotest::ExerciseFile(path.c_str());
    ::unlink(path.c_str());
    return 0;
}
