/*
 * Runs the packer program through the shell and reads its archives back with the skin loader, so
 * that writer and reader are held to the same format. A good run must keep the command-line order
 * and store bare file names; a refused one must report failure and leave no file behind.
 */
#include "skin/files/ArchiveReader.h"
#include "skin/files/LoadFromArchive.h"
#include "tests/skin/TestFiles.h"

#include "platform/gfx/BmpCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace quib {
namespace {

// The arguments reach the shell unquoted, so paths must not contain spaces. The result is the raw
// status from std::system, of which the tests use only whether it is zero.
int RunPacker(const std::string& arguments) {
    return std::system((std::string(QMSH_PACK_PATH) + " " + arguments + " 2>/dev/null").c_str());
}

TEST(SkinFilesPacker, NamesEntriesByFileNameInCommandLineOrder) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "art");
    const gfx::Bitmap splash(7, 5, 0xC0FFEE);
    const std::string splashPath = dir.Write("art/splash.bmp", gfx::EncodeBmp24(splash));
    const std::string notesPath = dir.Write("notes.txt", test::RandomBytes(40000, 3));
    const std::string archive = (dir.Path() / "QuibShell.qmsh").string();

    ASSERT_EQ(RunPacker(archive + " " + notesPath + " " + splashPath), 0);

    gfx::Bitmap loaded;
    LoadFromArchive(archive, "splash.bmp", loaded);
    EXPECT_EQ(loaded, splash);
    ArchiveReader reader(archive);
    ASSERT_EQ(reader.EntryCount(), 2);
    auto first = reader.ReadEntryHeader();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "notes.txt");
    // The entry has to be inflated before the next header is read, because its stream lies between
    // the two.
    EXPECT_EQ(reader.InflateEntry(*first), test::RandomBytes(40000, 3));
    auto second = reader.ReadEntryHeader();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, "splash.bmp");
}

TEST(SkinFilesPacker, RefusesBadInputAndLeavesNoArchive) {
    test::TempDir dir;
    const std::string archive = (dir.Path() / "QuibShell.qmsh").string();
    const std::string a = dir.Write("a.bin", std::vector<std::uint8_t>(10, 1));
    std::filesystem::create_directories(dir.Path() / "sub");
    const std::string sameName = dir.Write("sub/a.bin", std::vector<std::uint8_t>(10, 2));
    const std::string empty = dir.Write("empty.bin", {});
    // In turn: a missing file, two files that would share the entry name a.bin, an empty file, and
    // no input at all.
    for (const std::string& inputs :
         {(dir.Path() / "absent.bmp").string(), a + " " + sameName, empty, std::string()}) {
        SCOPED_TRACE(inputs);
        EXPECT_NE(RunPacker(archive + " " + inputs), 0);
        EXPECT_FALSE(std::filesystem::exists(archive));
        EXPECT_FALSE(std::filesystem::exists(archive + ".partial"));
    }
}

} // namespace
} // namespace quib
