// Feeds arbitrary bytes to the resource archive reader as a whole archive file.

#include "skin/files/LoadFromArchive.h"
#include "skin/files/SkinFileError.h"

#include "tests/skin/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quib::test::MemoryFile file(data, size);
    gfx::Bitmap bitmap(2, 2, 0x112233);
    // A smaller pixel bound than the program's keeps each decoded picture under the
    // fuzzer's allocation limit.
    const gfx::BmpLimits limits{.maxPixels = 1'000'000};
    int pumps = 0;
    try {
        quib::LoadFromArchive(
            file.Path(), "splash.bmp", bitmap, [&] { ++pumps; }, limits);
    } catch (const quib::SkinFileError&) {
        // Every refusal of a damaged archive is one of these; anything else is a finding.
    }
    return 0;
}
