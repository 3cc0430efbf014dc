// Starts the real program folder's player under a virtual X server: it shows its windows,
// a second start hands its file over and ends with 0, and closing the first writes the
// configuration.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "key=value" lines of the script's report.
std::map<std::string, std::string> Report(const std::string& text) {
    std::map<std::string, std::string> report;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (const auto eq = line.find('='); eq != std::string::npos)
            report[line.substr(0, eq)] = line.substr(eq + 1);
    return report;
}

// Runs in the virtual X session: $1 program folder, $2 and $3 media files, $4 log folder.
constexpr const char* kSession = R"(#!/bin/sh
P="$1"; F1="$2"; F2="$3"; LOG="$4"
"$P/player" "$F1" >"$LOG/first.log" 2>&1 &
first=$!
viewable() { xwininfo -name "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
shown=0
for i in $(seq 150); do
  if viewable QuibForm; then shown=1; break; fi
  sleep 0.1
done
echo "main_shown=$shown"
sleep 0.5
viewable=0
for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
  if xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
    viewable=$((viewable + 1))
    xwininfo -id "$id" | sed -n 's/^xwininfo: Window id: [^ ]* //p' >> "$LOG/windows.txt"
  fi
done
echo "viewable=$viewable"
"$P/player" "$F2" >"$LOG/second.log" 2>&1
echo "second_exit=$?"
if kill -0 $first 2>/dev/null; then echo "first_alive=1"; else echo "first_alive=0"; fi
kill -TERM $first
wait $first
echo "first_exit=$?"
# No sound output: the program ends by itself, without a box about its argument.
QUIB_AUDIO_DEVICE=999 timeout 30 "$P/player" "$F1" >"$LOG/silent.log" 2>&1
echo "silent_exit=$?"
)";

class PlayerEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists("/usr/bin/xvfb-run") || !fs::exists("/usr/bin/xwininfo"))
            GTEST_SKIP() << "needs xvfb-run and xwininfo";
        root_ = fs::temp_directory_path() / ("quib-e2e-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "runtime");
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
        // A copy of the program folder, so the run writes its own configuration.
        fs::copy(QUIB_PROGRAM_DIR, root_ / "bin",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        fs::create_directories(root_ / "bin" / "data");
        // A main window off screen, a visualisation number beyond the three plug-ins and a
        // key of the user's own.
        std::ofstream(root_ / "bin" / "data" / "config.ini")
            << "[Main]\nLeft=5000\nTop=300\nModeVis=7\nColour=red\n"
               "[PlayList]\nLeft=100\nTop=120\nWidth=300\nHeight=250\n";
        std::ofstream(root_ / "session.sh") << kSession;
        // Under the leak checker: libdbus, which Qt's X11 platform loads, keeps a buffer to
        // the end of the process.
        std::ofstream(root_ / "lsan.supp") << "leak:libdbus-1.so\n";
        fs::permissions(root_ / "session.sh", fs::perms::owner_all);
    }
    void TearDown() override {
        if (!root_.empty())
            fs::remove_all(root_);
    }

    fs::path root_;
};

TEST_F(PlayerEndToEndTest, ShowsItsWindowsHandsASecondStartOverAndWritesTheConfigAtClose) {
    const std::string media = std::string(QUIB_BINARY_DIR) + "/test-media/";
    const std::string command =
        "cd '" + root_.string() + "' && env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR='" +
        (root_ / "runtime").string() + "' LSAN_OPTIONS=suppressions='" +
        (root_ / "lsan.supp").string() +
        ":print_suppressions=0' QUIB_AUDIO_DEVICE=0 xvfb-run -a ./session.sh '" +
        (root_ / "bin").string() + "' '" + media + "tone-440-2s.wav' '" + media +
        "tone-440-2s.mp3' '" + root_.string() + "' > report.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = ReadText(root_ / "report.txt") + "\nfirst instance:\n" +
                            ReadText(root_ / "first.log") + "\nsecond instance:\n" +
                            ReadText(root_ / "second.log");
    ASSERT_EQ(status, 0) << log;
    auto report = Report(ReadText(root_ / "report.txt"));
    // The main and the playlist window; the splash is gone, the about and credits windows
    // stay hidden.
    EXPECT_EQ(report["main_shown"], "1") << log;
    EXPECT_EQ(report["viewable"], "2") << log << ReadText(root_ / "windows.txt");
    EXPECT_EQ(report["second_exit"], "0") << log;
    EXPECT_EQ(report["first_alive"], "1") << log;
    EXPECT_EQ(report["first_exit"], "0") << log;

    EXPECT_EQ(report["silent_exit"], "0") << log;
    const std::string silent = ReadText(root_ / "silent.log");
    EXPECT_EQ(silent.find("quibaudio: cannot open the sound output"), 0u) << silent;
    EXPECT_EQ(std::count(silent.begin(), silent.end(), '\n'), 1) << silent;

    // What the windows were given at start comes back at the end, the visualisation number
    // as the host mapped it and the main window brought back from beyond the screen's right
    // edge onto the 1280-pixel screen.
    EXPECT_EQ(ReadText(root_ / "bin" / "data" / "config.ini"),
              "[Main]\nLeft=989\nTop=300\nModeVis=3\nColour=red\n"
              "[PlayList]\nLeft=100\nTop=120\nWidth=300\nHeight=250\n");
    EXPECT_FALSE(fs::exists(root_ / "runtime" / "quib-player.socket"));
}

} // namespace
