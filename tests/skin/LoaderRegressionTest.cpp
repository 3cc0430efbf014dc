#include "skin/files/BandedBitmapLoader.h"
#include "skin/files/LoadFromArchive.h"
#include "skin/files/SkinFileError.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quib {
namespace {

// Inputs the fuzz targets once failed on. "banded-*" files go through the banded loader,
// "archive-*" files through the archive reader; either may refuse them with a SkinFileError,
// but must neither crash nor raise anything else.
TEST(SkinFilesRegressions, FilesTheFuzzersFoundLoadOrAreRefused) {
    const std::filesystem::path folder = std::filesystem::path(QUIB_SKIN_TESTS_DIR) / "regressions";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        gfx::Bitmap bitmap(2, 2, 0x112233);
        try {
            if (name.starts_with("banded-")) {
                LoadBitmapBanded(entry.path().string(), bitmap);
                LoadBitmapBanded(entry.path().string(), bitmap, 64);
            } else if (name.starts_with("archive-")) {
                LoadFromArchive(entry.path().string(), "splash.bmp", bitmap);
            } else {
                ADD_FAILURE() << "regression file of unknown kind";
            }
        } catch (const SkinFileError&) {
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace quib
