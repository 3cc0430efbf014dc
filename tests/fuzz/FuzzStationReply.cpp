// What a station sends back that the library parses itself: a playlist body, an ICY
// metadata block, a content type, an address inside them.
#include "platform/audio/StationUrl.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto entry = quibaudio::FirstPlaylistEntry(bytes))
        (void)quibaudio::StationFetchUrl(*entry);
    (void)quibaudio::IcyStreamTitle(bytes);
    (void)quibaudio::IsPlaylistResponse(bytes, bytes);
    (void)quibaudio::StationFetchUrl(bytes);
    return 0;
}
