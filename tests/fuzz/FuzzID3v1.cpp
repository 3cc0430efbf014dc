/*
 * Feeds arbitrary bytes from memory to the ID3v1 tag reader, without checking the tags.
 */
#include "tags/Id3v1TagReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quib::MemorySource source({data, size});
    quib::Id3v1TagReader reader;
    reader.ReadFrom(source);
    return 0;
}
