/*
 * Checks where the player puts its configuration and data, using a scratch tree with a program
 * folder and a home folder. The environment values are passed to ChooseUserFolders as arguments,
 * so the real environment plays no part. A writable data folder beside the program takes the
 * configuration; otherwise it goes to the XDG folder, which is created if needed. Each test starts
 * from a tree with that data folder and removes or locks it to reach the other cases.
 */
#include "app/ConfigFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace quib;
namespace fs = std::filesystem;

namespace {

class ConfigFolderTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("quib-configfolder-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "program" / "data");
        fs::create_directories(root_ / "home");
    }
    void TearDown() override {
        std::error_code gone;
        // Undoes MakeDataReadOnly. Some tests have removed the folder, and the error code keeps
        // that from throwing.
        fs::permissions(root_ / "program" / "data", fs::perms::owner_all, gone);
        fs::remove_all(root_);
    }
    std::string Program() const { return (root_ / "program").string() + "/"; }
    std::string Path(const char* relative) const { return (root_ / relative).string(); }
    // Permission bits only, or -1 when the path does not exist, which no expected mode equals.
    static int Mode(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    }
    // False when this user writes read-only folders all the same (root).
    bool MakeDataReadOnly() {
        fs::permissions(root_ / "program" / "data", fs::perms::owner_read | fs::perms::owner_exec);
        // The system is asked, not the mode bits, because root may write in spite of them.
        return ::access((root_ / "program" / "data").c_str(), W_OK) != 0;
    }

    fs::path root_;
};

TEST_F(ConfigFolderTest, AWritableDataFolderBesideTheProgramKeepsTheConfiguration) {
    const std::string home = Path("home");
    // The three values are the XDG configuration folder, the XDG data folder and the home folder;
    // null stands for unset.
    const UserFolders folders = ChooseUserFolders(Program(), {nullptr, nullptr, home.c_str()});
    EXPECT_EQ(folders.config, Program() + "data/");
    // Only the configuration stays beside the program; the data folder follows XDG in this layout
    // too.
    EXPECT_EQ(folders.data, home + "/.local/share/quib/");
    EXPECT_TRUE(folders.problem.empty());
    EXPECT_FALSE(fs::exists(home + "/.config")) << "nothing is made in the portable layout";
}

// An installed program folder has no data/: the configuration goes to the XDG folder.
TEST_F(ConfigFolderTest, WithoutADataFolderTheConfigurationGoesToTheXdgFolder) {
    fs::remove(root_ / "program" / "data");
    const std::string home = Path("home");
    const std::string xdgConfig = Path("xdg/config");
    const std::string xdgData = Path("xdg/data");

    const UserFolders byXdg =
        ChooseUserFolders(Program(), {xdgConfig.c_str(), xdgData.c_str(), home.c_str()});
    EXPECT_EQ(byXdg.config, xdgConfig + "/quib/");
    EXPECT_EQ(byXdg.data, xdgData + "/quib/");
    EXPECT_TRUE(byXdg.problem.empty()) << byXdg.problem;
    EXPECT_EQ(Mode(xdgConfig + "/quib"), 0700);
    // The parent did not exist either, and is made as private as the folder inside it.
    EXPECT_EQ(Mode(xdgConfig), 0700);

    // Unset or relative XDG values fall back to the home folder's defaults.
    const UserFolders byHome = ChooseUserFolders(Program(), {"relative", "", home.c_str()});
    EXPECT_EQ(byHome.config, home + "/.config/quib/");
    EXPECT_EQ(byHome.data, home + "/.local/share/quib/");
    EXPECT_EQ(Mode(home + "/.config/quib"), 0700);

    // A folder that already exists keeps its mode.
    fs::create_directories(Path("kept/quib"));
    // 0750 differs from the 0700 given to new folders, so a mode that was reset would show.
    fs::permissions(Path("kept/quib"), fs::perms(0750));
    const std::string kept = Path("kept");
    EXPECT_TRUE(
        ChooseUserFolders(Program(), {kept.c_str(), nullptr, home.c_str()}).problem.empty());
    EXPECT_EQ(Mode(kept + "/quib"), 0750);
}

TEST_F(ConfigFolderTest, AReadOnlyDataFolderIsNoPortableLayout) {
    if (!MakeDataReadOnly())
        GTEST_SKIP() << "this user writes read-only folders (root)";
    const std::string home = Path("home");
    EXPECT_EQ(ChooseUserFolders(Program(), {nullptr, nullptr, home.c_str()}).config,
              home + "/.config/quib/");
}

TEST_F(ConfigFolderTest, AFileInTheWayOfTheConfigurationFolderIsReported) {
    fs::remove(root_ / "program" / "data");
    fs::create_directories(Path("blocked"));
    // A plain file under the name the folder needs makes its creation fail, for root as well.
    std::FILE* f = std::fopen(Path("blocked/quib").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const std::string home = Path("home");
    const std::string blocked = Path("blocked");
    const UserFolders folders =
        ChooseUserFolders(Program(), {blocked.c_str(), nullptr, home.c_str()});
    // The chosen path is still returned after the failure; the problem text, which names it, is
    // what tells the caller.
    EXPECT_EQ(folders.config, blocked + "/quib/");
    EXPECT_NE(folders.problem.find(blocked + "/quib"), std::string::npos) << folders.problem;
}

} // namespace
