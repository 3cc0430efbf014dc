// Starts a copy of the program folder's player under a virtual X server with a private
// PulseAudio null sink and a private session bus, and plays a station the test serves on
// 127.0.0.1 from the radio button's menu (tests/app/radio-session.sh): the station's
// changing titles reach the desktop's media controls and the info bar, and its tone is heard.
#include "tests/platform/audio/LoopbackStations.h"

#include "EndToEndReport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::ReadText;

constexpr int kRate = 44100;
constexpr int kWindow = kRate / 20; // 50 ms

// The amplitude of 440 Hz in each 50 ms window of the recorded left channel (Goertzel, Hann).
std::vector<double> ToneWindows(const std::string& raw) {
    std::vector<double> left;
    for (size_t i = 0; i + 3 < raw.size(); i += 4)
        left.push_back(static_cast<int16_t>(static_cast<uint8_t>(raw[i]) |
                                            (static_cast<uint8_t>(raw[i + 1]) << 8)));
    std::vector<double> amplitudes;
    const double w = 2 * std::numbers::pi * 440 / kRate;
    for (size_t from = 0; from + kWindow <= left.size(); from += kWindow) {
        double s1 = 0, s2 = 0, gain = 0;
        for (int n = 0; n < kWindow; ++n) {
            const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / (kWindow - 1));
            const double s = left[from + n] * hann + 2 * std::cos(w) * s1 - s2;
            s2 = s1;
            s1 = s;
            gain += hann;
        }
        amplitudes.push_back(
            2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2)) / gain);
    }
    return amplitudes;
}

// The pixels of a binary PPM, row by row, three bytes each; empty when it is not one.
struct Picture {
    int width = 0, height = 0;
    std::string rgb;
};
Picture ReadPpm(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The header's fields, past the comment lines between them.
    const auto field = [&in] {
        std::string token;
        while (in >> token && token.front() == '#')
            in.ignore(1 << 20, '\n');
        return token;
    };
    const std::string magic = field();
    Picture p;
    p.width = std::atoi(field().c_str());
    p.height = std::atoi(field().c_str());
    const int max = std::atoi(field().c_str());
    in.get();
    if (magic != "P6" || max != 255 || p.width <= 0 || p.height <= 0)
        return {};
    p.rgb.resize(size_t(p.width) * p.height * 3);
    in.read(p.rgb.data(), std::streamsize(p.rgb.size()));
    return p;
}
// The info bar's strip of the main window's picture.
std::string InfoBarPixels(const Picture& p) {
    std::string strip;
    for (int y = 23; y < 37 && y < p.height; ++y)
        strip +=
            p.rgb.substr((size_t(y) * p.width + 9) * 3, size_t(std::min(p.width - 9, 190)) * 3);
    return strip;
}

class RadioEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool :
             {"/usr/bin/xvfb-run", "/usr/bin/xwininfo", "/usr/bin/xdotool", "/usr/bin/pulseaudio",
              "/usr/bin/parec", "/usr/bin/gdbus", "/usr/bin/dbus-launch", "/usr/bin/xwd"})
            if (!fs::exists(tool))
                GTEST_SKIP() << "needs " << tool;
        if (std::system("command -v convert >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "needs ImageMagick's convert";
        unsetenv("http_proxy");
        unsetenv("HTTP_PROXY");
        root_ = fs::temp_directory_path() / ("quib-radio-e2e-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "runtime");
        fs::permissions(root_ / "runtime", fs::perms::owner_all);
        fs::create_directories(root_ / "home");
        fs::copy(QUIB_PROGRAM_DIR, root_ / "bin",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        fs::create_directories(root_ / "bin" / "data");
        std::ofstream(root_ / "bin" / "data" / "config.ini")
            << "[Main]\nLeft=100\nTop=100\n[PlayList]\nLeft=100\nTop=300\nWidth=300\nHeight=250\n";
        std::ofstream(root_ / "lsan.supp") << "leak:libdbus-1.so\n";
    }
    void TearDown() override {
        if (!root_.empty())
            fs::remove_all(root_);
    }

    bool RunSession() {
        const std::string runtime = (root_ / "runtime").string();
        const std::string command =
            "cd '" + root_.string() + "' && env -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS " +
            "XDG_RUNTIME_DIR='" + runtime + "' PULSE_RUNTIME_PATH='" + runtime + "/pulse' HOME='" +
            (root_ / "home").string() + "' LSAN_OPTIONS=suppressions='" +
            (root_ / "lsan.supp").string() + ":print_suppressions=0' xvfb-run -a '" +
            QUIB_SOURCE_DIR + "/tests/app/radio-session.sh' '" + (root_ / "bin").string() + "' '" +
            root_.string() + "' > report.txt 2>&1";
        return std::system(command.c_str()) == 0;
    }
    std::string Logs() const {
        return ReadText(root_ / "report.txt") + "\nplayer.log:\n" + ReadText(root_ / "player.log") +
               "\npulse.log:\n" + ReadText(root_ / "pulse.log");
    }

    fs::path root_;
};

TEST_F(RadioEndToEndTest, AStationFromTheMenuIsHeardWithItsChangingTitles) {
    const std::vector<std::string> titles = {"Первая песня", "Вторая песня", "Третья песня",
                                             "Четвёртая песня", "Пятая песня"};
    // Each title for 3 s of audio.
    quibtest::LoopbackHttpServer station(
        [&](const quibtest::HttpRequest&, quibtest::LoopbackHttpServer::Connection& c) {
            quibtest::ServeIcy(c, titles, 48000);
        });
    std::ofstream(root_ / "bin" / "data" / "radio.m3u8") << "#EXTM3U\n#EXTINF:-1,Loopback FM\n"
                                                         << station.Url("/live") << "\n";
    ASSERT_TRUE(RunSession()) << Logs();

    std::map<std::string, std::string> report;
    std::istringstream lines(ReadText(root_ / "report.txt"));
    for (std::string line; std::getline(lines, line);)
        if (const auto eq = line.find('='); eq != std::string::npos)
            report[line.substr(0, eq)] = line.substr(eq + 1);
    ASSERT_EQ(report["main_shown"], "1") << Logs();
    ASSERT_GE(station.Connections(), 1) << "the menu's first entry played the station\n" << Logs();

    // The titles the desktop's media controls saw, in order, each once.
    std::vector<std::string> seen;
    for (int i = 1; i <= 28; ++i) {
        const std::string value = report["title_" + std::to_string(i)];
        const std::string title = value.substr(std::min(value.find(' '), value.size()) + 1);
        if (!title.empty() && (seen.empty() || seen.back() != title))
            seen.push_back(title);
    }
    ASSERT_GE(seen.size(), 3u) << Logs();
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], titles[i]) << "titles arrive in the station's order";

    // The info bar changes with them: the first photograph and the last differ there.
    const Picture first = ReadPpm(root_ / "shot_4.ppm");
    const Picture last = ReadPpm(root_ / "shot_28.ppm");
    ASSERT_GT(first.width, 0) << Logs();
    ASSERT_GT(last.width, 0) << Logs();
    EXPECT_NE(InfoBarPixels(first), InfoBarPixels(last));
    fs::create_directories(fs::path(QUIB_BINARY_DIR) / "test-output");
    for (const char* shot : {"shot_4", "shot_28"})
        std::system(("convert '" + (root_ / shot).string() + ".ppm' '" + QUIB_BINARY_DIR +
                     "/test-output/radio-" + shot + ".png'")
                        .c_str());

    // Heard: the station's 440 Hz tone fills the recording from 3 s after the click to the end
    // (the recording is placed in time by its end).
    const std::vector<double> tone = ToneWindows(ReadText(root_ / "rec.raw"));
    const double recorded = double(tone.size()) * 0.05;
    const double from =
        recorded - (std::stod(report["rec_end"]) - std::stod(report["play_at"]) - 3);
    ASSERT_GT(from, 0) << "the recording covers the play";
    int loud = 0, windows = 0;
    for (size_t w = size_t(from / 0.05); w < tone.size(); ++w, ++windows)
        loud += tone[w] > 1000; // of 32767; the tone is at about 2900 on each side
    EXPECT_GT(windows, 150);
    EXPECT_GT(loud, windows * 9 / 10) << loud << " of " << windows << " windows hold the tone";
}

} // namespace
