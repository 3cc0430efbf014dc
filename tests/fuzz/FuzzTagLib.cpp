// TagLib's FileRef over a memory stream, as the player reads files: the
// first byte picks the name the bytes are given (the kind goes by its
// extension, else by the contents), the rest is the file. The ID3v2 text
// reader that stands in for TagLib's blind spot reads the same bytes.
#include "tags/ID3v2Texts.h"
#include "tags/TagLibReader.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::array kNames = {
    "a.mp3", "a.MP3", "a.flac", "a.ogg", "a.oga", "a.opus", "a.spx", "a.m4a", "a.mp4", "a.aac",
    "a.wv",  "a.ape", "a.mpc",  "a.wav", "a.aif", "a.wma",  "a.asf", "a.tta", "a.mod", "a",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    quib::TTagLibReader reader;
    reader.ReadFromMemory(file, kNames[data[0] % kNames.size()]);
    quib::TMemorySource source(file);
    quib::TID3v2Texts texts;
    texts.ReadFrom(source);
    return 0;
}
