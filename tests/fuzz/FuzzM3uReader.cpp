/*
 * Parses arbitrary bytes as an M3U playlist, with the input size's parity choosing the flag.
 */
#include "playlist/M3uReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)quib::ReadM3u(bytes, "/playlists", size % 2 == 0);
    return 0;
}
