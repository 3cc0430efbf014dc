#include "tags/ID3v1.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quib::TMemorySource source({data, size});
    quib::TID3v1 reader;
    reader.ReadFrom(source);
    return 0;
}
