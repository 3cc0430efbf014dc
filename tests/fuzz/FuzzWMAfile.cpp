#include "tags/WMAfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quib::TMemorySource source({data, size});
    quib::TWMAfile reader;
    reader.ReadFrom(source);
    return 0;
}
