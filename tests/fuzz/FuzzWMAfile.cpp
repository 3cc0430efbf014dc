/*
 * Runs the WMA tag reader over arbitrary bytes held in memory.
 */
#include "tags/WmaTagReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quib::MemorySource source({data, size});
    quib::WmaTagReader reader;
    reader.ReadFrom(source);
    return 0;
}
