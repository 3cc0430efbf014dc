// Starts the real program folder's player under a virtual X server, with a private PulseAudio
// daemon whose null sink is recorded, and drives it as a user would (tests/app/
// player-session.sh): the windows and their identity, the cross-fade, pause and play heard,
// a second start handing its file over, SIGTERM with and without a message box open, and a
// start without a sound output.

#include "EndToEndReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using e2e::ReadText;
using e2e::Report;

constexpr int kRate = 44100;
constexpr int kWindow = kRate / 20; // 50 ms

// The left channel of the recorded monitor, placed in time by its end (the recorder's stream
// may start late), read in 50 ms windows.
class Recording {
public:
    Recording(const fs::path& raw, double end) {
        const std::string bytes = ReadText(raw);
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
            left_.push_back(
                static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                          (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
        start_ = end - Seconds();
    }
    double Start() const { return start_; }

    double Seconds() const { return static_cast<double>(left_.size()) / kRate; }

    // The amplitude of `hz` in the window that starts at time t (Hann window, Goertzel).
    double Tone(double t, double hz) const {
        const std::size_t from = Index(t);
        if (from + kWindow > left_.size())
            return 0;
        const double w = 2 * std::numbers::pi * hz / kRate;
        double s1 = 0, s2 = 0, gain = 0;
        for (int n = 0; n < kWindow; ++n) {
            const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / (kWindow - 1));
            const double s = left_[from + n] * hann + 2 * std::cos(w) * s1 - s2;
            s2 = s1;
            s1 = s;
            gain += hann;
        }
        const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
        return 2 * std::sqrt(std::max(0.0, power)) / gain;
    }
    double Rms(double t) const {
        const std::size_t from = Index(t);
        if (from + kWindow > left_.size())
            return 0;
        double sum = 0;
        for (int n = 0; n < kWindow; ++n)
            sum += double(left_[from + n]) * left_[from + n];
        return std::sqrt(sum / kWindow);
    }
    // The start of every whole window within [from, to).
    std::vector<double> Windows(double from, double to) const {
        std::vector<double> starts;
        for (double t = from; t + 0.05 <= to; t += 0.05)
            starts.push_back(t);
        return starts;
    }

private:
    std::size_t Index(double t) const {
        const double at = (t - start_) * kRate;
        return at < 0 ? 0 : static_cast<std::size_t>(at);
    }

    double start_ = 0;
    std::vector<std::int16_t> left_;
};

class PlayerEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/xwininfo", "/usr/bin/xdotool",
                                 "/usr/bin/xprop", "/usr/bin/pulseaudio", "/usr/bin/parec"})
            if (!fs::exists(tool))
                GTEST_SKIP() << "needs " << tool;
        root_ = fs::temp_directory_path() / ("quib-e2e-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "runtime");
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
        fs::create_directories(root_ / "home");
        // A copy of the program folder, so the run writes its own configuration.
        fs::copy(QUIB_PROGRAM_DIR, root_ / "bin",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        fs::create_directories(root_ / "bin" / "data");
        // A main window off screen, a visualisation number beyond the three plug-ins and a
        // key of the user's own.
        std::ofstream(root_ / "bin" / "data" / "config.ini")
            << "[Main]\nLeft=5000\nTop=300\nModeVis=7\nColour=red\n"
               "[PlayList]\nLeft=100\nTop=120\nWidth=300\nHeight=250\n";
        // Under the leak checker: libdbus, which Qt's X11 platform loads, keeps a buffer to
        // the end of the process.
        std::ofstream(root_ / "lsan.supp") << "leak:libdbus-1.so\n";
    }
    void TearDown() override {
        if (!root_.empty())
            fs::remove_all(root_);
    }

    // Runs the session; false when it could not run at all.
    bool RunSession() {
        const std::string runtime = (root_ / "runtime").string();
        const std::string command =
            "cd '" + root_.string() + "' && env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR='" + runtime +
            "' PULSE_RUNTIME_PATH='" + runtime + "/pulse' HOME='" + (root_ / "home").string() +
            "' LSAN_OPTIONS=suppressions='" + (root_ / "lsan.supp").string() +
            ":print_suppressions=0' xvfb-run -a '" + QUIB_SOURCE_DIR +
            "/tests/app/player-session.sh' '" + (root_ / "bin").string() + "' '" + QUIB_BINARY_DIR +
            "/test-media' '" + root_.string() + "' > report.txt 2>&1";
        return std::system(command.c_str()) == 0;
    }
    std::string Logs() const {
        std::string logs = ReadText(root_ / "report.txt");
        for (const char* log : {"first.log", "second.log", "boxed.log", "silent.log", "pulse.log"})
            logs += std::string("\n") + log + ":\n" + ReadText(root_ / log);
        return logs;
    }

    fs::path root_;
};

TEST_F(PlayerEndToEndTest, PlaysFadesPausesHandsOverAndEndsAsAUserSeesAndHearsIt) {
    ASSERT_TRUE(RunSession()) << Logs();
    auto report = Report(ReadText(root_ / "report.txt"));
    const std::string logs = Logs();
    auto at = [&](const char* key) { return std::stod(report[key]); };

    // The main and the playlist window; the splash is gone, the about and credits windows
    // stay hidden. Each names the program and carries its class, process and icon.
    EXPECT_EQ(report["main_shown"], "1") << logs;
    EXPECT_EQ(report["list_shown"], "1") << logs;
    EXPECT_EQ(report["viewable"], "2") << logs << ReadText(root_ / "windows.txt");
    const std::string expectedProps = "\"Quib - Media Player\"\n\"quib\", \"Quib\"\n" +
                                      report["first_pid"] +
                                      "\nIcon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (64 x "
                                      "64) Icon (128 x 128) Icon (256 x 256) \n";
    EXPECT_EQ(ReadText(root_ / "main.props"), expectedProps);
    const std::string listProps = ReadText(root_ / "list.props");
    EXPECT_NE(listProps.find("\"quib\", \"Quib\"\n" + report["first_pid"]), std::string::npos)
        << listProps;
    EXPECT_NE(listProps.find("Icon (256 x 256)"), std::string::npos) << listProps;

    ASSERT_FALSE(report["rec_end"].empty()) << logs;
    const Recording heard(root_ / "rec.raw", at("rec_end"));
    const double next = at("next_at"), pause = at("pause_at"), play = at("play_at");
    const double handed = at("handed_at");
    ASSERT_LT(heard.Start(), next - 1.0) << "the recording covers the session";

    // Before Next: the file's 440 Hz part.
    std::vector<double> before;
    for (double t : heard.Windows(next - 1.0, next - 0.1)) {
        before.push_back(heard.Tone(t, 440));
        EXPECT_LT(heard.Tone(t, 880), 0.03 * before.back()) << t - next;
    }
    std::sort(before.begin(), before.end());
    const double level = before[before.size() / 2];
    ASSERT_GT(level, 500) << "the first file is heard";

    // Next plays the file again from its 880 Hz start while the old stream's 440 Hz falls.
    std::vector<double> fading;
    for (double t : heard.Windows(next, next + 1.6))
        if (heard.Tone(t, 440) > 0.08 * level && heard.Tone(t, 880) > 0.5 * level)
            fading.push_back(heard.Tone(t, 440));
    EXPECT_GE(fading.size(), 6u) << "both tones for 300 ms or more";
    ASSERT_FALSE(fading.empty());
    EXPECT_GT(fading.front(), 2 * fading.back()) << "the old tone falls";
    for (double t : heard.Windows(next + 1.6, pause)) {
        EXPECT_LT(heard.Tone(t, 440), 0.03 * level) << "faded out at " << t - next;
        EXPECT_GT(heard.Tone(t, 880), 0.5 * level) << t - next;
    }

    // Pause: silence within a second; play: sound within a second.
    for (double t : heard.Windows(pause + 1.0, play))
        EXPECT_LT(heard.Rms(t), 30) << "paused, " << t - pause << " s after the click";
    bool back = false;
    for (double t : heard.Windows(play, play + 1.0))
        back = back || heard.Rms(t) > 0.3 * level;
    EXPECT_TRUE(back) << "play brings the sound back within a second";

    // The keys: M silences the mix and M again brings the tone back; Space pauses and plays.
    const double mute = at("mute_at"), unmute = at("unmute_at");
    const double space = at("space_at"), spaceAgain = at("space_again_at");
    const auto median = [&](double from, double to) {
        std::vector<double> levels;
        for (double t : heard.Windows(from, to))
            levels.push_back(heard.Rms(t));
        std::sort(levels.begin(), levels.end());
        return levels.empty() ? 0.0 : levels[levels.size() / 2];
    };
    ASSERT_GT(median(mute - 0.9, mute), 0.3 * level) << "playing before M";
    for (double t : heard.Windows(mute + 0.8, unmute))
        EXPECT_LT(heard.Rms(t), 30) << "muted, " << t - mute << " s after M";
    EXPECT_GT(median(unmute + 0.8, space), 0.3 * level) << "M again brings the tone back";
    for (double t : heard.Windows(space + 1.0, spaceAgain))
        EXPECT_LT(heard.Rms(t), 30) << "paused, " << t - space << " s after Space";
    EXPECT_GT(median(spaceAgain + 0.6, spaceAgain + 1.2), 0.3 * level) << "Space plays again";

    // The second start handed its file over and ended; its 1000 Hz replaces the two tones.
    EXPECT_EQ(report["second_exit"], "0") << logs;
    for (double t : heard.Windows(handed + 0.4, handed + 1.4)) {
        EXPECT_GT(heard.Tone(t, 1000), 0.5 * level) << "handed over, " << t - handed;
        EXPECT_LT(heard.Tone(t, 880), 0.03 * level) << t - handed;
        EXPECT_LT(heard.Tone(t, 440), 0.03 * level) << t - handed;
    }

    // SIGTERM closes as the close button does: 0, and the configuration written, the main
    // window brought back from beyond the screen's right edge onto the 1280-pixel screen and
    // the visualisation number as the host mapped it.
    EXPECT_EQ(report["first_alive"], "1") << logs;
    EXPECT_EQ(report["first_exit"], "0") << logs;
    EXPECT_EQ(ReadText(root_ / "config-after-term.ini"),
              "[Main]\nLeft=989\nTop=300\nModeVis=3\nColour=red\n"
              "[PlayList]\nLeft=100\nTop=120\nWidth=300\nHeight=250\n");
    EXPECT_FALSE(fs::exists(root_ / "runtime" / "quib-player.socket"));

    // SIGTERM while the box about an unplayable first argument is open.
    EXPECT_EQ(report["box_shown"], "1") << logs;
    EXPECT_EQ(report["boxed_exit"], "0") << logs;
    EXPECT_EQ(report["boxed_config"], "1") << logs;
    // That start had no configuration: a new user finds the first plug-in drawing.
    const std::string fresh = ReadText(root_ / "config-fresh.ini");
    EXPECT_NE(fresh.find("ModeVis=1\n"), std::string::npos) << fresh;

    // No sound output: one box, and the failure is the exit status; the library's line stays.
    EXPECT_EQ(report["failure_box"], "1") << logs;
    EXPECT_EQ(report["silent_exit"], "1") << logs;
    const std::string silent = ReadText(root_ / "silent.log");
    EXPECT_EQ(silent.find("quibaudio: cannot open the sound output"), 0u) << silent;
    EXPECT_EQ(std::count(silent.begin(), silent.end(), '\n'), 1) << silent;
}

} // namespace
