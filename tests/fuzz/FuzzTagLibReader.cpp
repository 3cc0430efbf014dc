// Bytes of any content through the TagLib reader, under each file kind the player names by
// extension (the first byte picks it; the last, no extension, leaves the kind to the
// contents), read from memory as files are read. The ID3v2 text reader that covers TagLib's
// blind spot (UTF-16 without a byte order mark) reads the same bytes.

#include "tags/Id3v2Texts.h"
#include "tags/TagLibReader.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

constexpr const char* kNames[] = {
    "a.mp3", "a.ogg", "a.opus", "a.spx",  "a.flac", "a.m4a",     "a.mp4", "a.wma", "a.wv",  "a.ape",
    "a.mpc", "a.tta", "a.wav",  "a.aiff", "a.MP3",  "a.unknown", "a.oga", "a.asf", "a.mod", "a",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string name = kNames[data[0] % std::size(kNames)];
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    quib::TagLibReader reader;
    reader.ReadFromMemory(file, name);
    quib::MemorySource source(file);
    quib::Id3v2Texts texts;
    texts.ReadFrom(source);
    return 0;
}
