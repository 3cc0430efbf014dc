#pragma once

// A BIN/CUE image of an audio CD of three tracks, written by the test from generated
// samples, for libcdio's image driver.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace quibtest {

namespace fs = std::filesystem;

inline constexpr uint32_t kSector = 588;
inline constexpr uint32_t kSectors[] = {150, 120, 75}; // 2 s, 1.6 s, 1 s

// Every frame of the disc tells where it is: left = its frame number within
// its track (mod 32768), right = the track number times 1000 minus it.
inline int16_t Left(uint32_t frame) {
    return int16_t(frame % 32768);
}
inline int16_t Right(int track, uint32_t frame) {
    return int16_t(track * 1000 - int(frame % 1000));
}

// Track 1 "Ансамбль - Первая", track 2 "Café - Second" (its performer in ISO 8859-1), track 3
// without CD-Text.
class CdImage {
public:
    CdImage()
        : dir_(fs::temp_directory_path() / ("quib-cd-" + std::to_string(getpid()))) {
        fs::create_directories(dir_);
        std::ofstream bin(dir_ / "disc.bin", std::ios::binary);
        for (int t = 0; t < 3; ++t)
            for (uint32_t f = 0; f < kSectors[t] * kSector; ++f) {
                const int16_t lr[2] = {Left(f), Right(t + 1, f)};
                bin.write(reinterpret_cast<const char*>(lr), sizeof lr); // little-endian host
            }
        std::ofstream cue(dir_ / "disc.cue");
        cue << "PERFORMER \"Loopback Band\"\nTITLE \"Test Disc\"\nFILE \"disc.bin\" BINARY\n"
               "  TRACK 01 AUDIO\n    TITLE \"Первая\"\n    PERFORMER \"Ансамбль\"\n"
               "    INDEX 01 00:00:00\n"
               "  TRACK 02 AUDIO\n    TITLE \"Second\"\n    PERFORMER \"Caf\xe9\"\n"
               "    INDEX 01 00:02:00\n"
               "  TRACK 03 AUDIO\n    INDEX 01 00:03:45\n";
    }
    ~CdImage() { fs::remove_all(dir_); }
    std::string Cue() const { return (dir_ / "disc.cue").string(); }

private:
    fs::path dir_;
};

} // namespace quibtest
