// The playlists kept across a real restart: files dropped on the playlist window through XDND
// under a virtual X server, a second tab made from the tab bar's menu and made current, the
// player ended by SIGTERM and started again. The second run shows the same tabs, rows and
// current tab, pixel for pixel; a start with --fresh shows none of them and keeps the files.
// Repeat, shuffle, volume and mute come back the same way from config.ini.

#include "EndToEndReport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using e2e::ReadText;
using e2e::Report;

// $1 program folder, $2 drop tool, $3 media folder, $4 log folder.
constexpr const char* kSession = R"SH(#!/bin/bash
P="$1"; DROP="$2"; M="$3"; LOG="$4"
list_window() { xdotool search --name "Quib - Плейлист" 2>/dev/null | head -1; }
start() {
  "$P/player" "$@" >>"$LOG/player.log" 2>&1 &
  pid=$!
  for i in $(seq 150); do
    w=$(list_window)
    if [ -n "$w" ] && xwininfo -id "$w" | grep -q 'Map State: IsViewable'; then break; fi
    sleep 0.1
  done
  w=$(list_window)
  eval "$(xdotool getwindowgeometry --shell "$w")"
  sleep 1
}
# The pointer away from every button, and a picture of the playlist window.
shot() { xdotool mousemove 5 1000; sleep 0.6; xwd -id "$w" -silent > "$LOG/$1.xwd"; }
stop() { kill -TERM $pid; wait $pid; echo "$1_exit=$?"; }

start
"$DROP" "$w" $((X + 100)) $((Y + 100)) "$M/tone-440-2s.wav" "$M/tone-440-2s.mp3" \
  "$M/tone-440-10s.ogg"; echo "drop1=$?"
# The tab bar's menu: its second entry makes a new playlist.
xdotool mousemove $((X + 350)) $((Y + 28)) click 3
sleep 0.5
xdotool key Down Down Return
sleep 0.3
# A click below the rows gives the list the keyboard without selecting a row.
xdotool mousemove $((X + 200)) $((Y + 400)) click 1
sleep 0.3
shot first0
xdotool mousemove $((X + 200)) $((Y + 400)) click 1
xdotool key ctrl+Tab
sleep 0.3
"$DROP" "$w" $((X + 100)) $((Y + 100)) "$M/tone-440-2s.ogg"; echo "drop2=$?"
shot first1
stop first
cp -r "$P/data/playlists" "$LOG/saved"

start
shot second1
xdotool mousemove $((X + 200)) $((Y + 400)) click 1
xdotool key ctrl+shift+Tab
sleep 0.3
shot second0
stop second

start --fresh
shot fresh
stop fresh
)SH";

class PlayListEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool :
             {"/usr/bin/xvfb-run", "/usr/bin/xwininfo", "/usr/bin/xdotool", "/usr/bin/xwd"})
            if (!fs::exists(tool))
                GTEST_SKIP() << "needs " << tool;
        root_ = fs::temp_directory_path() / ("quib-pls-e2e-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "runtime");
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
        fs::copy(QUIB_PROGRAM_DIR, root_ / "bin",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        fs::remove_all(root_ / "bin" / "data");
        fs::create_directories(root_ / "bin" / "data");
        // The modes the runs keep beside the lists: each run takes them and writes them back.
        std::ofstream(root_ / "bin" / "data" / "config.ini")
            << "[Main]\nRepeat=1\nShuffle=1\nVolume=35\nMute=1\n";
        std::ofstream(root_ / "session.sh") << kSession;
        fs::permissions(root_ / "session.sh", fs::perms::owner_all);
        std::ofstream(root_ / "lsan.supp") << "leak:libdbus-1.so\n";
    }
    void TearDown() override {
        if (!root_.empty())
            fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(PlayListEndToEndTest, TheTabsRowsAndCurrentTabComeBackAfterSigtermAndARestart) {
    const std::string media = std::string(QUIB_BINARY_DIR) + "/test-media";
    const std::string command =
        "cd '" + root_.string() +
        "' && env -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS "
        "XDG_RUNTIME_DIR='" +
        (root_ / "runtime").string() + "' HOME='" + root_.string() + "' XDG_CONFIG_HOME='" +
        (root_ / "config").string() + "' LSAN_OPTIONS=suppressions='" +
        (root_ / "lsan.supp").string() +
        ":print_suppressions=0' QUIB_AUDIO_DEVICE=0 xvfb-run -a -s '-screen 0 1280x1024x24' "
        "./session.sh '" +
        (root_ / "bin").string() + "' '" + QUIB_BINARY_DIR + "/tests/quib-xdnd-drop' '" + media +
        "' '" + root_.string() + "' > report.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string log =
        ReadText(root_ / "report.txt") + "\nplayer:\n" + ReadText(root_ / "player.log");
    ASSERT_EQ(status, 0) << log;
    auto report = Report(ReadText(root_ / "report.txt"));
    EXPECT_EQ(report["drop1"], "0") << log;
    EXPECT_EQ(report["drop2"], "0") << log;
    EXPECT_EQ(report["first_exit"], "0") << log;
    EXPECT_EQ(report["second_exit"], "0") << log;
    EXPECT_EQ(report["fresh_exit"], "0") << log;

    const fs::path saved = root_ / "saved";
    const std::string index = ReadText(saved / "index.ini");
    EXPECT_NE(index.find("Count=2\n"), std::string::npos) << index;
    EXPECT_NE(index.find("Current=1\n"), std::string::npos) << index;
    EXPECT_NE(index.find("Name1=New Pls\n"), std::string::npos) << index;
    const std::string first = ReadText(saved / "list0.m3u8");
    const auto wav = first.find(media + "/tone-440-2s.wav");
    const auto mp3 = first.find(media + "/tone-440-2s.mp3");
    const auto ogg = first.find(media + "/tone-440-10s.ogg");
    EXPECT_TRUE(wav != std::string::npos && wav < mp3 && mp3 < ogg && ogg != std::string::npos)
        << first;
    EXPECT_NE(ReadText(saved / "list1.m3u8").find("tone-440-2s.ogg"), std::string::npos);

    // The second run shows what the first left, on either tab.
    const std::string first1 = ReadText(root_ / "first1.xwd");
    const std::string first0 = ReadText(root_ / "first0.xwd");
    ASSERT_FALSE(first1.empty()) << log;
    EXPECT_NE(first0, first1) << "the two tabs look different";
    EXPECT_TRUE(ReadText(root_ / "second1.xwd") == first1) << "the current tab and its row";
    EXPECT_TRUE(ReadText(root_ / "second0.xwd") == first0) << "the first tab's rows in order";
    EXPECT_TRUE(ReadText(root_ / "fresh.xwd") != first1) << "--fresh starts empty";

    // The second run kept the lists and its own change of tab; the fresh one touched nothing.
    const fs::path kept = root_ / "bin" / "data" / "playlists";
    EXPECT_EQ(ReadText(kept / "list0.m3u8"), first);
    EXPECT_EQ(ReadText(kept / "list1.m3u8"), ReadText(saved / "list1.m3u8"));
    std::string switched = index;
    switched.replace(switched.find("Current=1\n"), 10, "Current=0\n");
    EXPECT_EQ(ReadText(kept / "index.ini"), switched);
    const std::string config = ReadText(root_ / "bin" / "data" / "config.ini");
    EXPECT_NE(config.find("Repeat=1\nShuffle=1\nVolume=35\nMute=1\n"), std::string::npos) << config;
}

} // namespace
