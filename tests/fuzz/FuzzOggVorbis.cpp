/*
 * Runs the Ogg Vorbis tag reader over arbitrary bytes, asking for validity only after a successful
 * read.
 */
#include "tags/OggVorbisTagReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quib::MemorySource source({data, size});
    quib::OggVorbisTagReader reader;
    if (reader.ReadFrom(source))
        (void)reader.Valid();
    return 0;
}
