#include "tags/OggVorbis.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quib::TMemorySource source({data, size});
    quib::TOggVorbis reader;
    if (reader.ReadFrom(source))
        (void)reader.Valid();
    return 0;
}
