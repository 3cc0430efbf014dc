// Starts the real program folder's player inside a Wayland compositor (weston, on its X11
// back end inside a private Xvfb, so that input sent to the X server reaches the compositor's
// seat): through XWayland, where the compositor does not carry out the program's own moves, a
// drag on the face still moves the window and the saved position is where it really is; on
// the native Wayland platform both windows map with their cut corners transparent.

#include "EndToEndReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using e2e::ReadText;
using e2e::Report;

// $1 program folder, $2 work folder. Prints key=value lines.
constexpr const char* kSession = R"sh(#!/bin/bash
P="$1"; W="$2"
export XDG_RUNTIME_DIR="$W/runtime" HOME="$W/home"
pids=()
cleanup() { for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null; done; wait 2>/dev/null; }
trap cleanup EXIT
exec 3>"$W/displayfd"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp >"$W/xvfb.log" 2>&1 &
pids+=($!)
for i in $(seq 100); do [ -s "$W/displayfd" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$W/displayfd")"
printf '[shell]\nbackground-color=0xff00c000\npanel-position=none\n' >"$W/weston.ini"
weston --config="$W/weston.ini" --backend=x11-backend.so --xwayland --socket=quib-wl \
  --width=1280 --height=900 --idle-time=0 >"$W/weston.log" 2>&1 &
pids+=($!)
xw=""
for i in $(seq 300); do
  xw=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$W/weston.log" | head -n1)
  [ -n "$xw" ] && [ -S "$XDG_RUNTIME_DIR/quib-wl" ] && break
  sleep 0.1
done
echo "xwayland=$xw"
[ -n "$xw" ] || exit 0

main_id() { DISPLAY=$xw xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .* 291x135+.*/\1/p' | head -n1; }
origin() { DISPLAY=$xw xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}END{print x, y}'; }
# Where the window is once the compositor has finished placing or moving it (a busy machine
# takes its time).
settled_origin() {
  local last now
  last=$(origin "$1")
  for i in $(seq 40); do sleep 0.25; now=$(origin "$1"); [ "$now" = "$last" ] && break; last=$now; done
  echo "$last"
}

DISPLAY=$xw WAYLAND_DISPLAY= QUIB_AUDIO_DEVICE=0 "$P/player" >"$W/xwayland.log" 2>&1 &
player=$!; pids+=($player)
id=""
for i in $(seq 300); do id=$(main_id); [ -n "$id" ] && break; sleep 0.1; done
read x0 y0 <<<"$(settled_origin "$id")"
echo "before=$x0,$y0"
# The compositor's X11 back end moves its pointer by the X pointer's motion: bring both to
# the corner first so that positions agree.
xdotool mousemove 1279 899; sleep 0.2; xdotool mousemove 0 0; sleep 0.2
xdotool mousemove $((x0 + 150)) $((y0 + 120)); sleep 0.3
xdotool mousedown 1; sleep 0.2
for i in $(seq 1 8); do xdotool mousemove $((x0 + 150 + i * 25)) $((y0 + 120 + i * 12)); sleep 0.15; done
xdotool mouseup 1; sleep 0.3
xdotool mousemove $((x0 + 155 + 200)) $((y0 + 125 + 96))
read x1 y1 <<<"$(settled_origin "$id")"
echo "after=$x1,$y1"
kill -TERM $player; wait $player; echo "xwayland_exit=$?"
echo "saved=$(sed -n '/^\[Main\]/,/^\[/{s/^Left=//p}' "$P/data/config.ini"),$(sed -n '/^\[Main\]/,/^\[/{s/^Top=//p}' "$P/data/config.ini")"

xdotool mousemove 1279 899
# Under the leak checker: Qt's Wayland platform and the EGL driver it loads leave
# allocations of their own at exit, some in a module unloaded by then (no name to suppress).
LSAN_OPTIONS="detect_leaks=0:$LSAN_OPTIONS" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=quib-wl \
  QUIB_AUDIO_DEVICE=0 "$P/player" >"$W/wayland.log" 2>&1 &
player=$!; pids+=($player)
# A busy machine maps the windows late: a few screenshots, the test takes the first that
# shows both.
sleep 3
for i in 1 2 3 4 5; do xwd -root -silent >"$W/screen-$i.xwd"; sleep 1.5; done
kill -TERM $player; wait $player; echo "wayland_exit=$?"
)sh";

// The pixels of an X window dump of 24-bit depth in 32-bit pixels.
struct Screen {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB
};

// Each byte goes through unsigned char first, because a plain char of 0x80 or more could be
// negative and would set all the higher bits. The bytes 00 00 05 00 give 1280. The caller makes
// sure that four bytes exist at `at`.
std::uint32_t BigEndian32(const std::string& data, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 3]));
}

// Reads the header fields at their fixed places, skips the colour table and turns each pixel into
// 0x00RRGGBB. Data that is too short or does not have 32 bits per pixel gives an empty Screen,
// whose width of 0 fails the test's check for 1280.
Screen ReadXwd(const std::string& data) {
    Screen screen;
    // The fixed part of the header has 100 bytes, and the last field read below ends at byte 80.
    if (data.size() < 100)
        return screen;
    const std::uint32_t headerSize = BigEndian32(data, 0);
    const std::uint32_t byteOrder = BigEndian32(data, 28); // 0: least significant byte first
    const std::uint32_t bitsPerPixel = BigEndian32(data, 44);
    const std::uint32_t bytesPerLine = BigEndian32(data, 48);
    const std::uint32_t colours = BigEndian32(data, 76);
    screen.width = static_cast<int>(BigEndian32(data, 16));
    screen.height = static_cast<int>(BigEndian32(data, 20));
    // The header size stored in the file includes the window's name, which follows the fixed
    // fields. After it come the colours at 12 bytes each and then the pixels: a header of 107
    // bytes and 256 colours put the first pixel at 107 + 3072 = 3179.
    const std::size_t start = headerSize + colours * 12u;
    // A fresh Screen is returned because `screen` already has its width and height but no pixels,
    // and a caller would index past the end.
    if (bitsPerPixel != 32 || data.size() < start + std::size_t{bytesPerLine} * screen.height)
        return {};
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            // Rows are bytesPerLine apart, which can be more than 4 * width when the lines are
            // padded.
            const std::size_t at = start + std::size_t{bytesPerLine} * y + 4u * x;
            const auto b = [&](int i) { return static_cast<unsigned char>(data[at + i]); };
            // With the lowest byte first a pixel is stored as blue, green, red and an unused byte,
            // otherwise as the unused byte, red, green and blue. In the first order the bytes 00
            // c0 00 00 give 0x00c000, the background.
            screen.pixels.push_back(byteOrder == 0 ? (b(2) << 16 | b(1) << 8 | b(0))
                                                   : (b(1) << 16 | b(2) << 8 | b(3)));
        }
    return screen;
}

// The same colour as background-color in the weston.ini that kSession writes, there with an alpha
// byte in front. The two have to be changed together, or the whole screen counts as one patch.
constexpr std::uint32_t kBackground = 0x00c000;

// A 4-connected patch of pixels that are not the background, with its bounding box.
struct Patch {
    // All four edges belong to the patch, so its width is right - left + 1: a left of 100 and a
    // right of 390 make 291 pixels.
    int left, top, right, bottom;
    std::size_t pixels;
};

// Flood fill from each pixel not yet seen, in row order. The pixels to visit are kept on a vector
// instead of the call stack, because a window of 451 x 562 has 253462 of them, too many for a
// recursion to be sure of its space.
std::vector<Patch> Patches(const Screen& screen, std::uint32_t background) {
    std::vector<Patch> patches;
    std::vector<bool> seen(screen.pixels.size());
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(screen.pixels.size()); ++start) {
        if (seen[start] || screen.pixels[start] == background)
            continue;
        // Starts as a box turned inside out, so that the first pixel sets all four edges through
        // min and max.
        Patch patch{screen.width, screen.height, -1, -1, 0};
        stack.push_back(start);
        seen[start] = true;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % screen.width;
            const int y = at / screen.width;
            patch = {std::min(patch.left, x), std::min(patch.top, y), std::max(patch.right, x),
                     std::max(patch.bottom, y), patch.pixels + 1};
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                const int next = ny * screen.width + nx;
                // The coordinates are tested before `next` is used as an index. Right of x = 1279
                // in row 0 of a screen 1280 wide, `next` would be 1280, which is the first pixel
                // of row 1, and above row 0 it would be negative.
                if (nx < 0 || ny < 0 || nx >= screen.width || ny >= screen.height || seen[next] ||
                    screen.pixels[next] == background)
                    continue;
                // Marked when pushed, not when popped: a pixel with several neighbours in the
                // patch would otherwise be pushed more than once and counted twice.
                seen[next] = true;
                stack.push_back(next);
            }
        }
        patches.push_back(patch);
    }
    return patches;
}

// Splits "x,y" into its numbers; atoi stops at the comma by itself. Text without a comma gives
// -1,-1, but a lone comma, which the script prints when it has no position, gives 0,0.
std::pair<int, int> Pair(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        return {-1, -1};
    return {std::atoi(text.c_str()), std::atoi(text.c_str() + comma + 1)};
}

class WaylandEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"/usr/bin/weston", "/usr/bin/Xwayland", "/usr/bin/Xvfb",
                                 "/usr/bin/xdotool", "/usr/bin/xwininfo", "/usr/bin/xwd"})
            if (!fs::exists(tool))
                GTEST_SKIP() << "needs " << tool;
        // Set after the tools have been checked, so a skipped test leaves the path empty and
        // TearDown has nothing to delete.
        root_ = fs::temp_directory_path() / ("quib-wayland-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // kSession uses these as XDG_RUNTIME_DIR and HOME, which keeps the run away from the files
        // of the user's own session. A runtime folder has to be accessible to its owner alone.
        for (const char* folder : {"runtime", "home"}) {
            fs::create_directories(root_ / folder);
            fs::permissions(root_ / folder, fs::perms::owner_all);
        }
        // The player writes its configuration below its own folder, so it runs from a copy. Links
        // are copied as links instead of being followed.
        fs::copy(QUIB_PROGRAM_DIR, root_ / "bin",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        fs::create_directories(root_ / "bin" / "data");
        // A configuration copied along could bring a window position from an earlier run, while
        // this test reads the one that its own run saves.
        fs::remove(root_ / "bin" / "data" / "config.ini");
        std::ofstream(root_ / "session.sh") << kSession;
        fs::permissions(root_ / "session.sh", fs::perms::owner_all);
    }
    void TearDown() override {
        if (!root_.empty())
            fs::remove_all(root_);
    }

    fs::path root_;
};

TEST_F(WaylandEndToEndTest, DragsMoveTheWindowThroughXWaylandAndNativeWindowsShowTheirShapes) {
    // The two variables are removed from the environment so that the script alone decides which
    // platform each run of the player uses. The output goes to report.txt, where the key=value
    // lines are read from.
    const std::string command =
        "cd '" + root_.string() + "' && env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY ./session.sh '" +
        (root_ / "bin").string() + "' '" + root_.string() + "' > report.txt 2>&1";
    int status = std::system(command.c_str());
    // Servers started at the same moment by other tests can take the display number weston
    // picks for XWayland; a compositor that did not come up is tried once more.
    if (status == 0 && Report(ReadText(root_ / "report.txt"))["xwayland"].empty()) {
        // The script waits for this socket file before it goes on, so one left by the first try
        // could pass for that of the new compositor.
        fs::remove(root_ / "runtime" / "quib-wl");
        fs::remove(root_ / "runtime" / "quib-wl.lock");
        status = std::system(command.c_str());
    }
    // Collected after the last try and shown with the failures below, since the folder with the
    // separate logs is deleted in TearDown.
    const std::string log = ReadText(root_ / "report.txt") + "\nweston:\n" +
                            ReadText(root_ / "weston.log") + "\nxwayland run:\n" +
                            ReadText(root_ / "xwayland.log") + "\nwayland run:\n" +
                            ReadText(root_ / "wayland.log");
    ASSERT_EQ(status, 0) << log;
    auto report = Report(ReadText(root_ / "report.txt"));
    ASSERT_FALSE(report["xwayland"].empty()) << log;

    const auto [x0, y0] = Pair(report["before"]);
    const auto [x1, y1] = Pair(report["after"]);
    // The script presses the button at 150,120 inside the window and moves in eight steps of 25
    // and 12 pixels, which makes 200 and 96. It moves the pointer once more after the release, so
    // a window that still followed would be off by more.
    EXPECT_EQ(x1 - x0, 200) << log;
    EXPECT_EQ(y1 - y0, 96) << log;
    EXPECT_EQ(report["xwayland_exit"], "0") << log;
    // Compares what the player wrote to config.ini when it was told to end with what xwininfo
    // reported, as text. A player that saved the place it had asked for, not the one it got, would
    // fail here.
    EXPECT_EQ(report["saved"], report["after"]) << log;
    EXPECT_GE(x1, 0);
    EXPECT_GE(y1, 0);
    // The main window measures 291 x 135 and must lie wholly on the 1280 x 900 screen after the
    // drag.
    EXPECT_LE(x1 + 291, 1280);
    EXPECT_LE(y1 + 135, 900);

    EXPECT_EQ(report["wayland_exit"], "0") << log;
    // Each window is one patch of pixels other than the background; its cut corners must show
    // the background, where a window system that ignores masks would show the key colour.
    Screen screen;
    std::vector<Patch> windows;
    // Stops at the first screenshot that shows both windows. If none does, the list from the last
    // one is left and fails the assertion on its size.
    for (int shot = 1; shot <= 5 && windows.size() != 2; ++shot) {
        screen = ReadXwd(ReadText(root_ / ("screen-" + std::to_string(shot) + ".xwd")));
        // A dump that is absent or cannot be read has a width of 0 and ends the test here.
        ASSERT_EQ(screen.width, 1280) << log;
        windows.clear();
        // The smaller window covers about 291 * 135 = 39285 pixels, so the limit of 1000 drops
        // specks, such as a pointer image, and no window.
        for (const Patch& patch : Patches(screen, kBackground))
            if (patch.pixels > 1000)
                windows.push_back(patch);
    }
    ASSERT_EQ(windows.size(), 2u) << log;
    for (const Patch& w : windows) {
        const int width = w.right - w.left + 1;
        const int height = w.bottom - w.top + 1;
        // Either size is accepted for either patch, because the order of the patches depends on
        // where the compositor has put the windows.
        EXPECT_TRUE((width == 291 && height == 135) || (width == 451 && height == 562))
            << width << " x " << height;
        for (const auto& [x, y] : {std::pair{w.left, w.top}, std::pair{w.right, w.top},
                                   std::pair{w.left, w.bottom}, std::pair{w.right, w.bottom}})
            EXPECT_EQ(screen.pixels[y * screen.width + x], kBackground)
                << "corner " << x << "," << y << " of the " << width << " x " << height
                << " window";
    }
}

} // namespace
