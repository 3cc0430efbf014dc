// The command line against the real program folder under a virtual X server, with a
// private session bus through which the test watches what the running player does.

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

// $1 program folder, $2 media folder, $3 log folder, $4 runtime folder. Each step reports
// key=value lines; "state" is the playback status, the playing row and its file's name.
constexpr const char* kSession = R"sh(#!/bin/sh
P="$1"; M="$2"; LOG="$3"; RT="$4"
unset DBUS_SESSION_BUS_ADDRESS
# Without a running player: text only, nothing of an instance is touched.
"$P/player" --help >"$LOG/help-alone.txt" 2>&1; echo "help_alone_exit=$?"
"$P/player" --version >"$LOG/version-alone.txt" 2>&1; echo "version_alone_exit=$?"
"$P/player" --bogus >"$LOG/bogus.txt" 2>&1; echo "bogus_exit=$?"
echo "runtime_after_text=$(ls -A "$RT" | tr '\n' ' ')"
"$P/player" --next >"$LOG/next-alone.txt" 2>&1; echo "next_alone_exit=$?"

# A first start without a session bus says so once.
"$P/player" >"$LOG/nobus.log" 2>&1 &
nobus=$!
for i in $(seq 100); do
  grep -q "no session bus" "$LOG/nobus.log" && break
  sleep 0.1
done
kill -TERM $nobus; wait $nobus
echo "nobus_lines=$(grep -c 'no session bus' "$LOG/nobus.log")"

eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
        { read a; read p; echo "DBUS_SESSION_BUS_ADDRESS='$a'; bus=$p"; })"
export DBUS_SESSION_BUS_ADDRESS
trap 'kill $bus 2>/dev/null' EXIT
get() {
  dbus-send --session --print-reply=literal --dest=org.mpris.MediaPlayer2.quib \
    /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get \
    string:org.mpris.MediaPlayer2.Player string:$1 2>/dev/null
}
state() {
  status=$(get PlaybackStatus | sed 's/^ *variant *//')
  meta=$(get Metadata)
  row=$(echo "$meta" | sed -n 's|.*/org/quib/playlist/0/row/\([0-9]*\).*|\1|p' | head -1)
  file=$(echo "$meta" | sed -n 's|.*file://[^ ]*/\([^/ ]*\).*|\1|p' | head -1)
  echo "$status,$row,$file"
}

"$P/player" "$M/tone-440-10s.ogg" "$M/tone-440-2s.mp3" >"$LOG/first.log" 2>&1 &
first=$!
for i in $(seq 150); do
  [ -n "$(get PlaybackStatus)" ] && break
  sleep 0.1
done
echo "start=$(state)"
# The playlist button hides the playlist window; Raise shows both windows again.
viewable() { xwininfo -name "$1" 2>/dev/null | grep -q 'Map State: IsViewable' && echo 1 || echo 0; }
origin=$(xwininfo -name "Quib - Media Player" | awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}END{print x, y}')
mx=${origin% *}; my=${origin#* }
xdotool mousemove $((mx + 240)) $((my + 88)) click 1
sleep 0.5
echo "playlist_after_button=$(viewable "Quib - Плейлист")"
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.quib /org/mpris/MediaPlayer2 \
  org.mpris.MediaPlayer2.Raise >/dev/null
sleep 0.5
echo "after_raise=$(viewable "Quib - Media Player")$(viewable "Quib - Плейлист")"
"$P/player" --help >"$LOG/help-running.txt" 2>&1; echo "help_running_exit=$?"
"$P/player" --version >"$LOG/version-running.txt" 2>&1; echo "version_running_exit=$?"
echo "after_help=$(state)"
"$P/player" -e "$M/tone-440-2s.wav" "$M/tone-440-2s.flac-missing" >"$LOG/enqueue.log" 2>&1
echo "enqueue_exit=$?"
echo "after_enqueue=$(state)"
"$P/player" --next; echo "next_exit=$?"
echo "after_next=$(state)"
"$P/player" --next
echo "after_next2=$(state)"
"$P/player" --next
echo "after_next3=$(state)"
"$P/player" --previous; echo "previous_exit=$?"
echo "after_previous=$(state)"
"$P/player" --play-pause; echo "pause_exit=$?"
echo "after_pause=$(state)"
"$P/player" --play-pause
echo "after_resume=$(state)"
"$P/player" --stop; echo "stop_exit=$?"
echo "after_stop=$(state)"
# Several files to the running player: the first replaces the playlist and plays.
cd "$M"
"$P/player" tone-440-2s.ogg "file://$M/tone-440-10s.ogg"; echo "open_exit=$?"
echo "after_open=$(state)"
"$P/player" --next
echo "after_open_next=$(state)"
"$P/player" "file://$M/tone-440-2s.wav"
echo "after_uri=$(state)"
kill -TERM $first
wait $first
echo "first_exit=$?"
# A first start that only enqueues lists the files and plays nothing (without the lists the
# run before kept).
"$P/player" --fresh -e "$M/tone-440-2s.mp3" "$M/tone-440-10s.ogg" >"$LOG/enqueue-first.log" 2>&1 &
first=$!
for i in $(seq 150); do
  [ -n "$(get PlaybackStatus)" ] && break
  sleep 0.1
done
echo "enqueued_start=$(state)"
"$P/player" --next
echo "enqueued_next=$(state)"
kill -TERM $first
wait $first
echo "enqueued_exit=$?"
kill $bus
)sh";

// Builds a scratch folder with a copy of the program, the session script and a private runtime
// folder, so that a run neither reads nor changes the user's own files there. The process id in
// its name keeps simultaneous test processes apart.
class CommandLineEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        // The tools are checked before root_ is set, so a skipped test leaves it empty, which
        // TearDown relies on.
        for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/dbus-daemon", "/usr/bin/dbus-send",
                                 "/usr/bin/xdotool", "/usr/bin/xwininfo"})
            if (!fs::exists(tool))
                GTEST_SKIP() << "needs " << tool;
        root_ = fs::temp_directory_path() / ("quib-cli-e2e-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "runtime");
        // The XDG rules want a runtime folder that only its owner can enter, hence mode 0700.
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
        // The contents of the program folder land directly in bin; links are copied as links, not
        // as the files they point to.
        fs::copy(QUIB_PROGRAM_DIR, root_ / "bin",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        // A writable data folder beside the program is where the player keeps its configuration
        // (see ConfigFolderTest), so the settings stay within the copy. Nothing happens if the
        // copy already brought one.
        fs::create_directories(root_ / "bin" / "data");
        // The temporary stream closes at the end of the statement, so the script is completely
        // written before anything runs it.
        std::ofstream(root_ / "session.sh") << kSession;
        // Read by LeakSanitizer, and so of effect only in a build that has it: leaks with libdbus
        // in their stack are not counted against the player.
        std::ofstream(root_ / "lsan.supp") << "leak:libdbus-1.so\n";
        // The command starts the script by its path, which needs the execute bit.
        fs::permissions(root_ / "session.sh", fs::perms::owner_all);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after SetUp has skipped; the path is then empty and there
        // is nothing to remove.
        if (!root_.empty())
            fs::remove_all(root_);
    }
    fs::path root_;
};

// Runs the whole session once and then checks its report. The steps build on each other, since
// each state line follows from the playlist and row left by the commands before it, so a step
// inserted in the script can shift the later expectations.
TEST_F(CommandLineEndToEndTest, OptionsReachTheRunningPlayerAndTextOptionsTouchNothing) {
    const std::string media = std::string(QUIB_BINARY_DIR) + "/test-media";
    // The cd makes ./session.sh and report.txt resolve in the scratch folder, and HOME and
    // XDG_RUNTIME_DIR keep the player's files there. The time limit ends a hanging session after
    // 120 seconds, and -a lets xvfb-run pick a free display number. Error output goes into the
    // report too.
    const std::string command =
        "cd '" + root_.string() + "' && env -u QT_QPA_PLATFORM HOME='" + root_.string() +
        "' XDG_RUNTIME_DIR='" + (root_ / "runtime").string() + "' LSAN_OPTIONS=suppressions='" +
        (root_ / "lsan.supp").string() +
        ":print_suppressions=0' QUIB_AUDIO_DEVICE=0 timeout 120 xvfb-run -a ./session.sh '" +
        (root_ / "bin").string() + "' '" + media + "' '" + root_.string() + "' '" +
        (root_ / "runtime").string() + "' > report.txt 2>&1";
    const int status = std::system(command.c_str());
    // Collected before the first check, so that a failure shows what the script and the first
    // player wrote.
    const std::string log =
        ReadText(root_ / "report.txt") + "\nfirst instance:\n" + ReadText(root_ / "first.log");
    // The script does not stop at a failing step, so this covers only the time limit, the X server
    // wrapper and the script's last command. The outcome of each step is checked through its
    // report line.
    ASSERT_EQ(status, 0) << log;
    auto report = Report(ReadText(root_ / "report.txt"));

    EXPECT_EQ(report["help_alone_exit"], "0") << log;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(ReadText(root_ / "help-alone.txt").rfind("Usage: player ", 0), 0u);
    EXPECT_EQ(report["version_alone_exit"], "0") << log;
    EXPECT_EQ(ReadText(root_ / "version-alone.txt").rfind("Quib ", 0), 0u);
    // Exit code 1 means a valid command with no player to take it; 2, below, means an option that
    // was not understood.
    EXPECT_EQ(report["next_alone_exit"], "1") << log;
    EXPECT_NE(ReadText(root_ / "next-alone.txt").find("no running player"), std::string::npos);
    EXPECT_EQ(report["bogus_exit"], "2") << log;
    // The listing includes hidden names and is taken after the help, version and wrong-option
    // calls but before --next, so it speaks for those three calls only.
    EXPECT_EQ(report["runtime_after_text"], "")
        << "help, version and a wrong option made no socket or lock";
    // The script waits for this player to end before it counts, so a second message at shutdown
    // would be counted too.
    EXPECT_EQ(report["nobus_lines"], "1") << ReadText(root_ / "nobus.log");

    // The first start plays argument 1 and lists argument 2 after it.
    EXPECT_EQ(report["start"], "Playing,0,tone-440-10s.ogg") << log;
    // 0 means that the playlist window is not viewable after the click on its button.
    EXPECT_EQ(report["playlist_after_button"], "0") << log;
    // Two digits side by side: the main window, then the playlist window.
    EXPECT_EQ(report["after_raise"], "11") << "both windows shown\n" << log;
    EXPECT_EQ(report["help_running_exit"], "0") << log;
    EXPECT_EQ(ReadText(root_ / "help-running.txt"), ReadText(root_ / "help-alone.txt"));
    EXPECT_EQ(report["version_running_exit"], "0") << log;
    EXPECT_EQ(report["after_help"], "Playing,0,tone-440-10s.ogg") << log;
    // Enqueued files are appended (the missing one left out); what plays goes on.
    EXPECT_EQ(report["enqueue_exit"], "0") << log;
    // The list now has three rows, 0 to 2. The file that does not exist took none, which the wrap
    // from row 2 to row 0 below confirms.
    EXPECT_EQ(report["after_enqueue"], "Playing,0,tone-440-10s.ogg") << log;
    EXPECT_EQ(report["next_exit"], "0") << log;
    EXPECT_EQ(report["after_next"], "Playing,1,tone-440-2s.mp3") << log;
    EXPECT_EQ(report["after_next2"], "Playing,2,tone-440-2s.wav") << log;
    EXPECT_EQ(report["after_next3"], "Playing,0,tone-440-10s.ogg") << "three rows, wrapping";
    EXPECT_EQ(report["previous_exit"], "0") << log;
    // Stepping back from row 0 wraps to the last row, 2.
    EXPECT_EQ(report["after_previous"], "Playing,2,tone-440-2s.wav") << log;
    EXPECT_EQ(report["pause_exit"], "0") << log;
    // One option does both: the first call pauses, the second resumes, and the row stays the same.
    EXPECT_EQ(report["after_pause"], "Paused,2,tone-440-2s.wav") << log;
    EXPECT_EQ(report["after_resume"], "Playing,2,tone-440-2s.wav") << log;
    EXPECT_EQ(report["stop_exit"], "0") << log;
    // Stopping keeps the current row; only the status changes.
    EXPECT_EQ(report["after_stop"], "Stopped,2,tone-440-2s.wav") << log;
    // A relative path and a file URI, forwarded: the first replaces and plays.
    EXPECT_EQ(report["open_exit"], "0") << log;
    // The script changed to the media folder before this call, while the running player was
    // started in the scratch folder. The relative name is found only if it is resolved against the
    // caller's folder.
    EXPECT_EQ(report["after_open"], "Playing,0,tone-440-2s.ogg") << log;
    // The second argument, given as a URI, became row 1 of the new list.
    EXPECT_EQ(report["after_open_next"], "Playing,1,tone-440-10s.ogg") << log;
    // A single file also replaces the list, so the row is 0 again.
    EXPECT_EQ(report["after_uri"], "Playing,0,tone-440-2s.wav") << log;
    // A process killed by SIGTERM would give 128 + 15 = 143; 0 shows that the player caught the
    // signal and ended by itself.
    EXPECT_EQ(report["first_exit"], "0") << log;
    // Row 0 is already current although nothing plays, so the --next that follows goes to row 1
    // and starts it.
    EXPECT_EQ(report["enqueued_start"], "Stopped,0,tone-440-2s.mp3") << log;
    EXPECT_EQ(report["enqueued_next"], "Playing,1,tone-440-10s.ogg") << log;
    EXPECT_EQ(report["enqueued_exit"], "0") << log;
}

} // namespace
