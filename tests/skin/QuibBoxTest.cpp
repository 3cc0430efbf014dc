/*
 * Checks that a skin box takes its size and content from its picture file as soon as it is
 * constructed.
 */
#include "skin/controls/SkinBox.h"

#include "ControlTestSupport.h"
#include "skin/files/SkinFileError.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace quib;
using namespace quibtest;

TEST(QuibBox, IsAsLargeAsItsPictureRightAfterCreation) {
    TempDir dir;
    auto window = ShownWindow();
    gfx::Bitmap picture(96, 38, 0x123456);
    // One odd pixel in the last corner exposes a cropped or shifted picture.
    picture.Set(95, 37, 0xABCDEF);
    auto* box = new SkinBox(window.get(), dir.Write("Spectrum.bmp", picture));
    EXPECT_EQ(box->Width(), 96);
    EXPECT_EQ(box->Height(), 38);
    EXPECT_EQ(box->Picture(), picture);
}

TEST(QuibBox, AMissingPictureFailsAndAForeignFileGivesAnEmptyBox) {
    TempDir dir;
    auto window = ShownWindow();
    EXPECT_THROW(SkinBox(window.get(), dir.File("Spectrum.bmp")), FileOpenError);
    std::ofstream(dir.File("foreign.bmp")) << "GIF89a, not a bitmap at all";
    // A file that opens but is no bitmap does not throw, unlike the absent one.
    SkinBox box(window.get(), dir.File("foreign.bmp"));
    EXPECT_EQ(box.Width(), 0);
    EXPECT_TRUE(box.Picture().Empty());
}
