#include "platform/gfx/BmpCodec.h"

#include <cstddef>
#include <cstdint>

// The pixel limit is lowered so that a small header cannot ask for more memory than the
// fuzzer's allocation limit; every other check is the one files meet.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        gfx::DecodeBmp({data, size}, gfx::BmpLimits{1 << 22});
    } catch (const gfx::BmpError&) {
    }
    return 0;
}
