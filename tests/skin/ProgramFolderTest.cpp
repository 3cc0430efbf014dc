/*
 * Tests where skin files are looked up: beside the running executable until an override names
 * another folder. The override stays in force for the rest of the process, so the default has to
 * be examined before the first override.
 */
#include "skin/files/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quib {
namespace {

TEST(SkinFilesProgramFolder, IsTheExecutablesFolderUntilOverridden) {
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(std::filesystem::path(folder),
              std::filesystem::canonical(QUIB_BINARY_DIR "/tests") / "");
    EXPECT_EQ(&ProgramFolder(), &ProgramFolder()); // taken once

    OverrideProgramFolder("/opt/quib");
    EXPECT_EQ(ProgramFolder(), "/opt/quib/");
    EXPECT_EQ(SkinPath("main.bmp"), "/opt/quib/Skins/MainSkin/main.bmp");
    // With or without a trailing slash in the argument, the paths get exactly one.
    OverrideProgramFolder("/srv/");
    EXPECT_EQ(SkinPath("menu.bmp"), "/srv/Skins/MainSkin/menu.bmp");
}

TEST(SkinFilesProgramFolder, FolderOfKeepsEverythingUpToTheLastSlash) {
    EXPECT_EQ(FolderOf("/opt/quib/player"), "/opt/quib/");
    EXPECT_EQ(FolderOf("/player"), "/");
    EXPECT_EQ(FolderOf("player"), "./");
}

} // namespace
} // namespace quib
