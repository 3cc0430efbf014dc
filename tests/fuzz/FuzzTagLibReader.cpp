// Bytes of any content through the TagLib reader, under each file kind the player names by
// extension (the first byte picks it), read from memory as files are read.

#include "tags/TagLibReader.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

constexpr const char* kNames[] = {
    "a.mp3", "a.ogg", "a.opus", "a.spx", "a.flac", "a.m4a",  "a.mp4", "a.wma",
    "a.wv",  "a.ape", "a.mpc",  "a.tta", "a.wav",  "a.aiff", "a.MP3", "a.unknown",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string name = kNames[data[0] % std::size(kNames)];
    quib::TTagLibReader reader;
    reader.ReadFromMemory({data + 1, size - 1}, name);
    return 0;
}
