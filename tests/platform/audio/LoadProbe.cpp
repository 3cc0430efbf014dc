// Prints which of the libraries the audio library loads on demand are mapped
// after each step: started, initialised, a 44.1 kHz MP3 opened, a 48 kHz one
// opened. A program of its own, so that nothing else has loaded them before.
#include "platform/audio/quibaudio.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

void Report(const char* step) {
    std::ifstream maps("/proc/self/maps");
    std::string all((std::istreambuf_iterator<char>(maps)), {});
    std::printf("%s", step);
    for (const char* lib : {"libquibaudio-ffmpeg.so", "libquibaudio-swr.so", "libavcodec",
                            "libswresample", "libSDL2", "libcdio"})
        if (all.find(lib) != std::string::npos)
            std::printf(" %s", lib);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    Report("start:");
    if (!BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr))
        return 1;
    Report("init:");
    const QuibHandle a = BASS_StreamCreateFile(0, argv[1], 0, 0, 0);
    Report(a ? "44100:" : "44100-failed:");
    const QuibHandle b = BASS_StreamCreateFile(0, argv[2], 0, 0, 0);
    Report(b ? "48000:" : "48000-failed:");
    BASS_Free();
    return 0;
}
