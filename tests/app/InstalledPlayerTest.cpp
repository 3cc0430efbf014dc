// Installs the build into temporary prefixes as a user or a package would, checks what
// lands where, validates the desktop files, starts the installed player from a read-only
// prefix under a virtual X server and removes it all again.

#include "EndToEndReport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using e2e::ReadText;
using e2e::Report;

// std::system returns a wait status, not an exit code. The code is unpacked here, and -1 stands
// for a shell that did not exit normally, so comparing with 0 covers both kinds of failure.
int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives the nine permission bits, or -1 if stat fails, which matches no expected mode. Links are
// followed.
int Mode(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// The installs of the cases, which CTest may run at once, take turns: each writes the same
// manifest file in the build tree.
class InstallTurn {
public:
    // The lock belongs to this open of the file, so two processes exclude each other, and the
    // constructor blocks until the other holder is done. O_CLOEXEC keeps the commands started
    // meanwhile from inheriting the descriptor, which would hold the lock beyond this object's
    // life. If the file cannot be opened, the install goes ahead without a turn.
    InstallTurn()
        : fd_(::open(QUIB_BINARY_DIR "/install-test.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    // Closing the one descriptor also releases the lock.
    ~InstallTurn() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    InstallTurn(const InstallTurn&) = delete;
    InstallTurn& operator=(const InstallTurn&) = delete;

private:
    int fd_;
};

// $1 prefix, $2 media folder, $3 log folder.
constexpr const char* kSession = R"sh(#!/bin/sh
PREFIX="$1"; M="$2"; LOG="$3"
unset DBUS_SESSION_BUS_ADDRESS
"$PREFIX/bin/quib" --version >"$LOG/version.txt" 2>&1; echo "version_exit=$?"
"$PREFIX/bin/quib" --help >"$LOG/help.txt" 2>&1; echo "help_exit=$?"
"$PREFIX/bin/quib" "$M/tone-440-2s.wav" >"$LOG/installed.log" 2>&1 &
player=$!
viewable() { xwininfo -name "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
shown=0
for i in $(seq 150); do
  if viewable "Quib - Media Player"; then shown=1; break; fi
  sleep 0.1
done
echo "main_shown=$shown"
kill -TERM $player
wait $player
echo "player_exit=$?"
)sh";

// Gives a test its own root folder holding the prefix, the home and XDG folders, the session
// script and the logs. A test installs, runs the script or inspects the tree, and uninstalls with
// the manifest that Install set aside.
class InstalledPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp before root_ is set, and TearDown relies on that to know
        // there is nothing to delete.
        for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/xwininfo",
                                 "/usr/bin/desktop-file-validate", "/usr/bin/appstreamcli"})
            if (!fs::exists(tool))
                GTEST_SKIP() << "needs " << tool;
        root_ = fs::temp_directory_path() / ("quib-install-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        for (const char* folder : {"runtime", "home", "config", "data"})
            fs::create_directories(root_ / folder);
        // The XDG runtime folder has to be accessible to its owner alone.
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
        std::ofstream(root_ / "session.sh") << kSession;
        fs::permissions(root_ / "session.sh", fs::perms::owner_all);
    }
    void TearDown() override {
        if (root_.empty())
            return;
        // Tests take write permission off the prefix, and entries cannot be deleted from a folder
        // that lacks it. This also covers a test that stopped before restoring the permission
        // itself.
        Shell("chmod -R u+w '" + root_.string() + "' 2>/dev/null");
        fs::remove_all(root_);
    }

    // Installs the build; the manifest is kept apart from the one a user's own install
    // writes, by naming the (only) component.
    int Install(const std::string& prefix, const std::string& destdir, const fs::path& manifest) {
        const std::string env = destdir.empty() ? "" : "DESTDIR='" + destdir + "' ";
        // Held until the function returns, so the manifest copied below is the one this install
        // wrote and not one from a test running alongside.
        const InstallTurn turn;
        const int status =
            Shell(env + "'" CMAKE_COMMAND "' --install '" QUIB_BINARY_DIR "' --prefix '" + prefix +
                  "' --component Unspecified > '" + (root_ / "install.log").string() + "' 2>&1");
        // Runs after a failed install too, and throws if there is no manifest to copy.
        fs::copy_file(fs::path(QUIB_BINARY_DIR) / "install_manifest_Unspecified.txt", manifest,
                      fs::copy_options::overwrite_existing);
        return status;
    }
    // Needs the same DESTDIR as the install it undoes. The -D definition stands before -P because
    // CMake's script mode requires that order.
    int Uninstall(const std::string& destdir, const fs::path& manifest) {
        const std::string env = destdir.empty() ? "" : "DESTDIR='" + destdir + "' ";
        return Shell(env + "'" CMAKE_COMMAND "' -DMANIFEST='" + manifest.string() + "' -P '" +
                     QUIB_SOURCE_DIR "/cmake/Uninstall.cmake' > '" +
                     (root_ / "uninstall.log").string() + "' 2>&1");
    }

    // Empty until SetUp has found all the tools.
    fs::path root_;
};

TEST_F(InstalledPlayerTest, APackageTreeUnderDestdirHoldsEveryPieceAndUninstallsClean) {
    const fs::path stage = root_ / "stage";
    ASSERT_EQ(Install("/usr", stage.string(), root_ / "stage.manifest"), 0)
        << ReadText(root_ / "install.log");
    const fs::path usr = stage / "usr";
    EXPECT_TRUE(fs::is_symlink(usr / "bin" / "quib"));
    // A relative target resolves within the staged tree as well as in the final prefix; an
    // absolute one would point out of the stage.
    EXPECT_EQ(fs::read_symlink(usr / "bin" / "quib"), "../lib/quib/player");
    for (const char* file : {"lib/quib/player",
                             "lib/quib/libquibaudio.so",
                             "lib/quib/libquibaudio-ffmpeg.so",
                             "lib/quib/libquibaudio-swr.so",
                             "lib/quib/Vis/spectrum.so",
                             "lib/quib/Vis/oscspectrum.so",
                             "lib/quib/Vis/levelmeter.so",
                             "lib/quib/Skins/MainSkin/main.bmp",
                             "lib/quib/QuibShell.qmsh",
                             "lib/quib/Analog.bmp",
                             "share/applications/quib.desktop",
                             "share/metainfo/quib.metainfo.xml",
                             "include/quib/quibaudio.h",
                             "include/quib/quibvp.h",
                             "share/doc/quib/plugins.md",
                             "share/icons/hicolor/16x16/apps/quib.png",
                             "share/icons/hicolor/32x32/apps/quib.png",
                             "share/icons/hicolor/48x48/apps/quib.png",
                             "share/icons/hicolor/64x64/apps/quib.png",
                             "share/icons/hicolor/128x128/apps/quib.png",
                             "share/icons/hicolor/256x256/apps/quib.png"})
        EXPECT_TRUE(fs::is_regular_file(usr / file)) << file;
    EXPECT_FALSE(fs::exists(usr / "lib" / "quib" / "data")) << "no writable state in the tree";
    EXPECT_FALSE(fs::exists(usr / "lib" / "quib" / "quib-probe")) << "no tools in the tree";
    // A PNG file starts with one non-text byte followed by these three letters, hence the offset
    // of 1.
    EXPECT_EQ(ReadText(usr / "share/icons/hicolor/48x48/apps/quib.png").substr(1, 3), "PNG");

    // The header builds as C on its own, for a plug-in author.
    const fs::path probe = root_ / "probe.c";
    // Both headers come first, with nothing before them to supply a missing declaration. The
    // compiler checks syntax only and treats warnings as errors.
    std::ofstream(probe) << "#include <quib/quibvp.h>\n#include <quib/quibaudio.h>\nint x;\n";
    EXPECT_EQ(Shell("cc -std=c11 -Wall -Werror -fsyntax-only -I'" + (usr / "include").string() +
                    "' '" + probe.string() + "'"),
              0);

    ASSERT_EQ(Uninstall(stage.string(), root_ / "stage.manifest"), 0)
        << ReadText(root_ / "uninstall.log");
    // symlink_status looks at the link itself. A plain exists would follow a leftover bin/quib to
    // its deleted target and report it gone.
    for (const char* gone :
         {"bin/quib", "lib/quib", "include/quib", "share/doc/quib",
          "share/applications/quib.desktop", "share/icons/hicolor/256x256/apps/quib.png"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(usr / gone))) << gone;
}

TEST_F(InstalledPlayerTest, TheInstalledPlayerRunsFromAReadOnlyPrefixWithItsStateInXdgFolders) {
    const fs::path prefix = root_ / "prefix";
    ASSERT_EQ(Install(prefix.string(), "", root_ / "prefix.manifest"), 0)
        << ReadText(root_ / "install.log");
    const fs::path desktop = prefix / "share/applications/quib.desktop";
    EXPECT_EQ(Shell("desktop-file-validate '" + desktop.string() + "' > '" +
                    (root_ / "desktop.log").string() + "' 2>&1"),
              0)
        << ReadText(root_ / "desktop.log");
    const std::string entry = ReadText(desktop);
    // The line breaks on both sides pin the whole line, so extra arguments or another key ending
    // in Exec do not match.
    EXPECT_NE(entry.find("\nExec=quib %U\n"), std::string::npos) << entry;
    for (const char* mime : {"audio/mpeg;", "audio/x-vorbis+ogg;", "audio/x-ms-wma;", "audio/flac;",
                             "audio/x-mpegurl;", "application/xspf+xml;"})
        EXPECT_NE(entry.find(mime), std::string::npos) << mime;
    EXPECT_EQ(Shell("appstreamcli validate --no-net '" +
                    (prefix / "share/metainfo/quib.metainfo.xml").string() + "' > '" +
                    (root_ / "appstream.log").string() + "' 2>&1"),
              0)
        << ReadText(root_ / "appstream.log");

    // The user's own plug-in, and a broken file that is left out with a word on stderr.
    const fs::path userVis = root_ / "data" / "quib" / "Vis";
    fs::create_directories(userVis);
    // A copy of a shipped plug-in under a new name is sure to be a loadable library, unlike the
    // text file written next.
    fs::copy_file(prefix / "lib/quib/Vis/spectrum.so", userVis / "mine.so");
    std::ofstream(userVis / "broken.so") << "not a library\n";
    // A configuration of the user's, choosing the fourth plug-in: the user's own.
    fs::create_directories(root_ / "config" / "quib");
    // The player has to carry both values through its own save: ModeVis=4 holds if the user's
    // plug-in was counted, and Mine is a key of the user's that has to be kept.
    std::ofstream(root_ / "config" / "quib" / "config.ini") << "[Main]\nModeVis=4\nMine=1\n";
    // Comes after the install and the copy. From here on the player has to put its state in the
    // XDG folders.
    Shell("chmod -R a-w '" + prefix.string() + "'");

    // HOME and the XDG variables point into root_, so the real user's files stay out of the test.
    // Dropping QT_QPA_PLATFORM lets the player open its window on the virtual display, where
    // xwininfo looks for it. The timeout turns a hanging session into a non-zero status.
    const std::string command =
        "cd '" + root_.string() + "' && env -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS HOME='" +
        (root_ / "home").string() + "' XDG_CONFIG_HOME='" + (root_ / "config").string() +
        "' XDG_DATA_HOME='" + (root_ / "data").string() + "' XDG_RUNTIME_DIR='" +
        (root_ / "runtime").string() +
        "' QUIB_AUDIO_DEVICE=0 timeout 60 xvfb-run -a ./session.sh '" + prefix.string() +
        "' '" QUIB_BINARY_DIR "/test-media' '" + root_.string() + "' > report.txt 2>&1";
    // The script ends with an echo, so 0 means just that the session ran to its end. How the
    // player fared is in the key=value lines.
    ASSERT_EQ(Shell(command), 0) << ReadText(root_ / "report.txt");
    // Not const, since looking up by [] inserts missing keys; a line the script did not print
    // reads as empty and fails its comparison.
    auto report = Report(ReadText(root_ / "report.txt"));
    const std::string log = ReadText(root_ / "report.txt") + ReadText(root_ / "installed.log");
    EXPECT_EQ(report["version_exit"], "0") << log;
    // Searching backwards from position 0 can match at the start alone, which makes this a test
    // for a prefix.
    EXPECT_EQ(ReadText(root_ / "version.txt").rfind("Quib ", 0), 0u);
    EXPECT_EQ(ReadText(root_ / "help.txt").rfind("Usage: quib ", 0), 0u) << "named as started";
    // The script polls up to 150 times, 0.1 seconds apart, so the window has at least 15 seconds
    // to become viewable.
    EXPECT_EQ(report["main_shown"], "1") << log;
    // The script stops the player with SIGTERM. Exit code 0 shows that it handled the signal and
    // left in order; death by the signal would read 143.
    EXPECT_EQ(report["player_exit"], "0") << log;

    const std::string saved = ReadText(root_ / "config" / "quib" / "config.ini");
    EXPECT_NE(saved.find("ModeVis=4"), std::string::npos) << "the user's plug-in counted\n"
                                                          << saved;
    EXPECT_NE(saved.find("Mine=1"), std::string::npos) << saved;
    // The file written above had no such section, so finding it proves that the player saved.
    EXPECT_NE(saved.find("[PlayList]"), std::string::npos) << saved;
    EXPECT_FALSE(fs::exists(prefix / "lib/quib/data"));
    const std::string installedLog = ReadText(root_ / "installed.log");
    EXPECT_NE(installedLog.find("left out a plug-in"), std::string::npos) << installedLog;
    EXPECT_NE(installedLog.find("broken.so"), std::string::npos) << installedLog;

    // The uninstall has to delete files in folders that were made read-only.
    Shell("chmod -R u+w '" + prefix.string() + "'");
    ASSERT_EQ(Uninstall("", root_ / "prefix.manifest"), 0) << ReadText(root_ / "uninstall.log");
    EXPECT_FALSE(fs::exists(prefix / "lib/quib"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(prefix / "bin/quib")));
}

TEST_F(InstalledPlayerTest, AFirstRunMakesAPrivateConfigurationFolder) {
    const fs::path prefix = root_ / "prefix";
    ASSERT_EQ(Install(prefix.string(), "", root_ / "prefix.manifest"), 0)
        << ReadText(root_ / "install.log");
    Shell("chmod -R a-w '" + prefix.string() + "'");
    // Only HOME: the XDG folders are their defaults beneath it.
    const std::string command =
        "cd '" + root_.string() + "' && env -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS " +
        "-u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME='" + (root_ / "home").string() +
        "' XDG_RUNTIME_DIR='" + (root_ / "runtime").string() +
        "' QUIB_AUDIO_DEVICE=0 timeout 60 xvfb-run -a ./session.sh '" + prefix.string() + "' '" +
        QUIB_BINARY_DIR "/test-media' '" + root_.string() + "' > report.txt 2>&1";
    // This run starts from an empty home folder, so .config and the folder beneath it are both
    // made by the session.
    ASSERT_EQ(Shell(command), 0) << ReadText(root_ / "report.txt");
    EXPECT_EQ(Report(ReadText(root_ / "report.txt"))["player_exit"], "0");
    // The leading zero makes the expected mode octal: full access for the owner, none for others.
    EXPECT_EQ(Mode(root_ / "home" / ".config" / "quib"), 0700);
    EXPECT_EQ(Mode(root_ / "home" / ".config"), 0700);
    EXPECT_TRUE(fs::is_regular_file(root_ / "home" / ".config" / "quib" / "config.ini"))
        << ReadText(root_ / "installed.log");
    Shell("chmod -R u+w '" + prefix.string() + "'");
    EXPECT_EQ(Uninstall("", root_ / "prefix.manifest"), 0);
}

} // namespace
