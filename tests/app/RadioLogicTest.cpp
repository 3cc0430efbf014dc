/*
 * Checks how a station list is read from M3U text and written back, how the list and the recently
 * played addresses are kept on disk, and which line the info bar gets for a stream's status. The
 * parsing and status tests work on plain strings and constants, with no player or network. The
 * disk test runs in a folder of its own, where the files carry over from one call to the next, so
 * its steps build on each other and their order matters.
 */
#include "app/RadioStations.h"
#include "app/StationStatus.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace quib;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process id in the folder's name keeps parallel runs apart. Folder() ends in a slash, the
// form in which RadioStations is handed its folder here.
class RadioFolder : public testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Folder() const { return dir_.string() + "/"; }
    fs::path dir_ = fs::temp_directory_path() / ("quib-radio-" + std::to_string(getpid()));
};

} // namespace

TEST(RadioStations, TheListIsAnM3uOfStationsOnly) {
    const std::string text = "#EXTM3U\r\n# a comment\n#EXTINF:-1,Радио Один\r\n"
                             "http://one.example:8000/live\n"
                             "#EXTINF:-1,Not a station\n/home/user/song.mp3\n"
                             "icy://two.example/x\n"
                             "#EXTINF:-1,Local\nfile:///etc/passwd\n"
                             "HTTPS://three.example/s\n";
    // A title belongs to the address right after it. The names before the song and the file
    // address are dropped with them, so the icy station does not inherit "Not a station" and takes
    // its own address as its name.
    EXPECT_EQ(ParseStationList(text),
              (std::vector<RadioStation>{{"Радио Один", "http://one.example:8000/live"},
                                         {"icy://two.example/x", "icy://two.example/x"},
                                         {"HTTPS://three.example/s", "HTTPS://three.example/s"}}));
    for (const char* url :
         {"http://", "http:///x", "http://a b/", "ftp://a/b", "tcp://a:1", "http://a/\nb", ""})
        EXPECT_FALSE(IsStationAddress(url)) << url;
    // A name or address carrying line breaks stays one entry of two lines.
    const std::string entry = StationEntry({"Evil\n#EXTINF:-1,Injected", "http://a/\r\nhttp://b/"});
    // Line breaks are removed and not replaced, so the injected #EXTINF stays inside the title's
    // line and cannot begin an entry.
    EXPECT_EQ(entry, "#EXTINF:-1,Evil#EXTINF:-1,Injected\nhttp://a/http://b/\n");
    EXPECT_EQ(ParseStationList(entry).size(), 1u);
}

TEST_F(RadioFolder, TheListIsMadeWithItsCommentStationsAddAndTheLastTenAreKept) {
    const RadioStations radio(Folder());
    // After this call the file exists with its header and a sample entry. The sample must not
    // count as a station, here or after the two additions below.
    EXPECT_TRUE(radio.Stations().empty());
    const std::string made = ReadFile(dir_ / "radio.m3u8");
    EXPECT_TRUE(made.starts_with("#EXTM3U\n")) << made;
    EXPECT_NE(made.find("#EXTINF:-1,Station name"), std::string::npos) << "the format is shown";

    EXPECT_TRUE(radio.Add({"Первая", "http://one.example/live"}));
    EXPECT_TRUE(radio.Add({"", "icy://two.example/x"}));
    EXPECT_FALSE(radio.Add({"Файл", "file:///etc/passwd"}));
    EXPECT_EQ(radio.Stations(),
              (std::vector<RadioStation>{{"Первая", "http://one.example/live"},
                                         {"icy://two.example/x", "icy://two.example/x"}}));

    // Twelve plays leave s11 down to s2. Playing s5 again moves it to the front: s5, s11, s10 and
    // so on to s2. Had it been added a second time, s2 would have fallen off.
    for (int i = 0; i < 12; ++i)
        radio.NotePlayed("http://s" + std::to_string(i) + ".example/");
    radio.NotePlayed("http://s5.example/");
    radio.NotePlayed("/not/an/address");
    const std::vector<std::string> recent = radio.Recent();
    ASSERT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent[0], "http://s5.example/") << "played again: first, once";
    EXPECT_EQ(recent[1], "http://s11.example/");
    EXPECT_EQ(std::count(recent.begin(), recent.end(), "http://s5.example/"), 1);
    EXPECT_EQ(recent.back(), "http://s2.example/") << "the oldest fell off";

    const RadioStations none("");
    EXPECT_TRUE(none.Stations().empty()) << "no configuration folder: no files";
    EXPECT_FALSE(none.Add({"x", "http://x.example/"}));
}

TEST(StationStatus, TheInfoBarLineOfEachStatus) {
    EXPECT_EQ(StationLine(QUIB_NET_CONNECTING, 0, "", "FM"), "Подключение…");
    // The old title is passed in and must not show while the stream buffers.
    EXPECT_EQ(StationLine(QUIB_NET_BUFFERING, 0, "Old", "FM"), "Буферизация…");
    const std::pair<std::uint32_t, const char*> failures[] = {
        {QUIB_NETFAIL_CONNECT, "не удаётся подключиться"},
        {QUIB_NETFAIL_TIMEOUT, "станция не отвечает"},
        {QUIB_NETFAIL_REDIRECT, "переадресация на чужой адрес отклонена"},
        {QUIB_NETFAIL_PLAYLIST, "плейлист станции не ведёт к потоку"},
        {QUIB_NETFAIL_FORMAT, "поток не распознан"},
        {QUIB_NETFAIL_LOST, "связь со станцией потеряна"},
    };
    for (const auto& [failure, text] : failures)
        EXPECT_EQ(StationLine(QUIB_NET_FAILED, failure, "", "FM"),
                  std::string("Станция недоступна: ") + text);
    EXPECT_EQ(StationLine(QUIB_NET_PLAYING, 0, "", "FM"), "FM");
    EXPECT_EQ(StationLine(QUIB_NET_PLAYING, 0, "Кино - Звезда", "FM"), "Кино - Звезда — FM");
    EXPECT_EQ(DecodeStationTitle("Кино"), "Кино");
    // These bytes are not valid UTF-8, which is what sets them apart from the line above, where
    // the text must come back unchanged.
    EXPECT_EQ(DecodeStationTitle("\xCA\xE8\xED\xEE"), "Кино") << "Windows-1251";
    StationStatus status;
    EXPECT_EQ(status.Poll(0, "FM"), std::nullopt) << "no stream, no station line";
}
