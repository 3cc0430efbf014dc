// Prints which of the libraries the audio library loads on demand are mapped
// after each step: started, initialised, then each file named on the command
// line opened in turn (reported by its name). A program of its own, so that
// nothing else has loaded them before.
#include "platform/audio/quibaudio.h"

#include <cstdio>
#include <filesystem>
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
    if (argc < 2)
        return 2;
    Report("start:");
    if (!BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr))
        return 1;
    Report("init:");
    for (int i = 1; i < argc; ++i) {
        const QuibHandle h = BASS_StreamCreateFile(0, argv[i], 0, 0, 0);
        const std::string name = std::filesystem::path(argv[i]).filename().string();
        Report((name + (h ? ":" : "-failed:")).c_str());
    }
    BASS_Free();
    return 0;
}
