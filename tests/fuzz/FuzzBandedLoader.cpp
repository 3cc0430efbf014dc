// Feeds arbitrary bytes to the banded BMP loader, with the program's band budget and with a
// tiny one that cuts every picture into many bands.

#include "skin/files/BandedBitmapLoader.h"
#include "skin/files/SkinFileError.h"

#include "tests/skin/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quib::test::MemoryFile file(data, size);
    // A smaller pixel bound than the program's keeps the target bitmap under the fuzzer's
    // allocation limit.
    const gfx::BmpLimits limits{.maxPixels = 1'000'000};
    for (std::int64_t budget : {quib::kBandBudget, std::int64_t{64}}) {
        gfx::Bitmap bitmap(2, 2, 0x112233);
        try {
            quib::LoadBitmapBanded(file.Path(), bitmap, budget, limits);
        } catch (const quib::SkinFileError&) {
            // Short files raise read errors by design; anything else is a finding.
        }
    }
    return 0;
}
