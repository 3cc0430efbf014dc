/*
 * Parses arbitrary bytes as a PLS playlist with a fixed directory, discarding the result.
 */
#include "playlist/PlsReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)quib::ReadPls(bytes, "/playlists");
    return 0;
}
