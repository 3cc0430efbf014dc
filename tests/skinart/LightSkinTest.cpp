/*
 * Compares the Light skin with MainSkin, picture by picture, in the built program folder. Sizes
 * and the places of the key colour must match, so that either skin gives the same layout and
 * window outline. Beyond that, four pictures must be identical and three large faces clearly
 * brighter.
 */
#include "tests/skinart/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace skintest;

const fs::path kMain = fs::path(QUIB_PROGRAM_DIR) / "Skins" / "MainSkin";
const fs::path kLight = fs::path(QUIB_PROGRAM_DIR) / "Skins" / "Light";

TEST(LightSkin, HasEveryPictureOfTheDefaultSkinWithItsShapeAndIsLighter) {
    int pictures = 0;
    // The walk follows MainSkin's folder, so a picture missing from Light is noticed, while an
    // extra one in Light is not.
    for (const fs::directory_entry& entry : fs::directory_iterator(kMain)) {
        const std::string name = entry.path().filename().string();
        const gfx::Bitmap dark = LoadFile(entry.path().string());
        const gfx::Bitmap light = LoadFile((kLight / name).string());
        // Sizes are asserted first, since the loops below read both pictures at the same
        // coordinates.
        ASSERT_EQ(light.Width(), dark.Width()) << name;
        ASSERT_EQ(light.Height(), dark.Height()) << name;
        for (int y = 0; y < dark.Height(); ++y)
            for (int x = 0; x < dark.Width(); ++x)
                ASSERT_EQ((dark.At(x, y) & 0xFFFFFF) == kMagenta,
                          (light.At(x, y) & 0xFFFFFF) == kMagenta)
                    << name << " at " << x << "," << y << ": the key colour stays where it was";
        ++pictures;
    }
    // Without a lower limit, an empty folder would pass with nothing compared.
    EXPECT_GE(pictures, 50);
    // White text and light digits are drawn on these: they keep their dark glass.
    for (const char* kept :
         {"Infobar_skin.bmp", "Time_skin.bmp", "menu.bmp", "ActiveTab_skin.bmp"}) {
        const gfx::Bitmap light = LoadFile((kLight / kept).string());
        const gfx::Bitmap dark = LoadFile((kMain / kept).string());
        EXPECT_TRUE(std::equal(light.Pixels().begin(), light.Pixels().end(), dark.Pixels().begin()))
            << kept;
    }
    for (const char* face : {"main.bmp", "PlsTopDock_skin.bmp", "PlsBottomBar_skin.bmp"})
        EXPECT_GT(Brightness(LoadFile((kLight / face).string())),
                  2 * Brightness(LoadFile((kMain / face).string())))
            << face;
}

} // namespace
