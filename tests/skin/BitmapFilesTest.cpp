/*
 * Runs the two whole-file bitmap loaders over the same paths and compares how they fail. For a
 * missing, unreadable or malformed file LoadBitmapFile has to raise a particular error, while
 * LoadBitmapOrEmpty has to return an empty bitmap. A good file has to give the same picture
 * through both.
 */
#include "skin/files/BitmapFiles.h"
#include "skin/files/SkinFileError.h"
#include "tests/skin/TestFiles.h"

#include "platform/gfx/BmpCodec.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace quib {
namespace {

TEST(SkinFilesWholeFile, WholeFileLoadRaisesWhereTheImageLoaderGivesAnEmptyPicture) {
    test::TempDir dir;
    const std::vector<std::uint8_t> bmp = gfx::EncodeBmp24(gfx::Bitmap(4, 3, 0x00FF00));
    const std::string good = dir.Write("main.bmp", bmp);
    std::filesystem::create_directory(dir.Path() / "folder.bmp");
    struct Case {
        const char* what;
        std::string path;
        // Held by reference because std::type_info cannot be copied.
        const std::type_info& raises;
    };
    const std::vector<Case> failing = {
        {"missing", (dir.Path() / "absent.bmp").string(), typeid(FileOpenError)},
        {"a folder", (dir.Path() / "folder.bmp").string(), typeid(FileOpenError)},
        {"empty", dir.Write("empty.bmp", {}), typeid(InvalidBitmapError)},
        {"not a BMP", dir.Write("text.bmp", std::vector<std::uint8_t>(80, 'x')),
         typeid(InvalidBitmapError)},
        {"cut inside the info header", dir.Write("cut.bmp", std::span(bmp).first(30)),
         typeid(InvalidBitmapError)},
    };
    for (const Case& c : failing) {
        SCOPED_TRACE(c.what);
        try {
            LoadBitmapFile(c.path);
            ADD_FAILURE() << "no error raised";
        } catch (const SkinFileError& error) {
            // typeid on a polymorphic reference gives the dynamic type, so an error class derived
            // from the expected one would fail here as well.
            EXPECT_EQ(typeid(error), c.raises) << error.what();
        }
        EXPECT_EQ(LoadBitmapOrEmpty(c.path), gfx::Bitmap());
    }
    EXPECT_EQ(LoadBitmapFile(good), gfx::Bitmap(4, 3, 0x00FF00));
    EXPECT_EQ(LoadBitmapOrEmpty(good), gfx::Bitmap(4, 3, 0x00FF00));
}

} // namespace
} // namespace quib
