/*
 * Checks the order of file names, the choice of files by extension, and the walk through a folder
 * tree. The tree tests build real folders and links below a temporary root, then compare the paths
 * found with that root cut off.
 */
#include "playlist/FolderScan.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace quib;
namespace fs = std::filesystem;

namespace {

TEST(FolderScanTest, NamesSortAsAFileManagerSortsThem) {
    // Each name sorts before the next.
    const std::vector<std::string> ordered = {"1 a.mp3",    "2 x.mp3",     "02 y.mp3", "10 x.mp3",
                                              "Abc.mp3",    "abd.mp3",     "B 9.mp3",  "b 10.mp3",
                                              "Трек 2.ogg", "трек 10.ogg", "я.ogg"};
    // Neighbours are checked in both directions. Digit runs count as numbers, so 2 comes before
    // 10, and "02 y" follows "2 x" because the numbers are equal and the letters decide.
    for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
        EXPECT_TRUE(NaturalLess(ordered[i], ordered[i + 1]))
            << ordered[i] << " < " << ordered[i + 1];
        EXPECT_FALSE(NaturalLess(ordered[i + 1], ordered[i])) << ordered[i + 1];
    }
    // Names equal but for case still have one order, whichever comes first.
    EXPECT_NE(NaturalLess("Song.mp3", "song.mp3"), NaturalLess("song.mp3", "Song.mp3"));
    EXPECT_FALSE(NaturalLess("x", "x"));
    // Broken UTF-8 and long digit runs compare without trouble.
    EXPECT_TRUE(NaturalLess("\xD0", "\xD0\xB0"));
    // These numbers do not fit a 64-bit integer, so a digit run cannot be compared by converting
    // it.
    EXPECT_TRUE(NaturalLess("99999999999999999999999 a", "100000000000000000000000 a"));
}

TEST(FolderScanTest, ExtensionsTheAudioLibraryOpensInAnyCase) {
    for (const char* name : {"a.mp3", "B.MP3", "c.Ogg", "d.flac", "e.wav", "f.m4a", "g.opus"})
        EXPECT_TRUE(HasAudioExtension(name)) << name;
    for (const char* name : {"cover.jpg", "notes.txt", "mp3", "a.", "", "playlist.m3u", "x.cda"})
        EXPECT_FALSE(HasAudioExtension(name)) << name;
}

class FolderTreeTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("quib-scan-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    void File(const fs::path& relative) {
        fs::create_directories((root_ / relative).parent_path());
        // The contents are not audio, so the walk has to choose files by name alone.
        std::ofstream(root_ / relative) << "x";
    }
    std::vector<std::string> Relative(const std::vector<std::string>& files) const {
        std::vector<std::string> relative;
        // The prefix is cut off as text without resolving links, so a file keeps the path by which
        // it was reached.
        for (const std::string& f : files)
            relative.push_back(fs::path(f).lexically_relative(root_).string());
        return relative;
    }
    fs::path root_;
};

TEST_F(FolderTreeTest, WalksFolderByFolderFollowsLinksOnceAndSurvivesLoops) {
    File("10 x.mp3");
    File("2 x.MP3");
    File("cover.jpg");
    File("CD 10/a.ogg");
    File("CD 2/b.wav");
    File("CD 2/inner/c.flac");
    File("elsewhere/d.mp3");
    // A loop back to the top, a loop to itself, a second way into a folder already walked,
    // a link to a folder outside, a dangling link and a linked file.
    fs::create_directory_symlink(root_, root_ / "CD 2" / "up");
    fs::create_directory_symlink(root_ / "CD 2" / "inner", root_ / "CD 2" / "inner" / "self");
    fs::create_directory_symlink(root_ / "CD 10", root_ / "CD 2" / "again");
    fs::create_symlink(root_ / "missing.mp3", root_ / "dangling.mp3");
    fs::create_symlink(root_ / "elsewhere" / "d.mp3", root_ / "linked.mp3");
    fs::create_directories(root_ / "locked");
    File("locked/e.mp3");
    fs::permissions(root_ / "locked", fs::perms::none);

    // Files of a folder come before its subfolders. "CD 2" is walked before "CD 10", so a.ogg is
    // found through the link "again" and "CD 10" adds nothing later. Only folders are visited
    // once: d.mp3 appears both as linked.mp3 and under its own name.
    const std::vector<std::string> expected = {
        "2 x.MP3",          "10 x.mp3",          "linked.mp3",     "CD 2/b.wav",
        "CD 2/again/a.ogg", "CD 2/inner/c.flac", "elsewhere/d.mp3"};
    std::vector<std::string> found = Relative(AudioFilesBelow(root_.string()));
    // The rights come back before the comparison, as TearDown could not otherwise empty the
    // folder.
    fs::permissions(root_ / "locked", fs::perms::owner_all);
    if (::geteuid() == 0) // root reads the locked folder anyway
        std::erase(found, "locked/e.mp3");
    EXPECT_EQ(found, expected);
}

TEST_F(FolderTreeTest, AMissingOrPlainFileRootGivesNothing) {
    File("a.mp3");
    EXPECT_TRUE(AudioFilesBelow((root_ / "nothing").string()).empty());
    EXPECT_TRUE(AudioFilesBelow((root_ / "a.mp3").string()).empty());
    EXPECT_EQ(AudioFilesBelow(root_.string() + "/").size(), 1u);
}

} // namespace
