#include "platform/gfx/BmpCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace gfx;

// Inputs that once crashed or misbehaved in the fuzzer. Each must be refused with a BmpError or
// decode to a picture within the limits; the sanitizer build catches anything worse.
TEST(BmpRegression, FuzzerFindingsAreHandled) {
    const std::filesystem::path dir =
        std::filesystem::path(QUIB_SOURCE_DIR) / "tests/platform/gfx/regressions";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        try {
            const Bitmap b = DecodeBmp(bytes);
            EXPECT_LE(std::int64_t{b.Width()} * b.Height(), BmpLimits{}.maxPixels);
        } catch (const BmpError&) {
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}
