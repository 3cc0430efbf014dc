/*
 * Feeds arbitrary bytes to the shortcut parser and drops its result.
 */
#include "playlist/Shortcut.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)quib::ParseShortcut({data, size});
    return 0;
}
