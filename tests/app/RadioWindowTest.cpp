// The radio button's menu and a station playing in the main window, from stations the test
// serves on 127.0.0.1.
#include "app/RadioMenu.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/platform/audio/LoopbackStations.h"

#include <sys/socket.h>

#include <fstream>
#include <thread>

using namespace quib;
using namespace mainwindowtest;

namespace {

// Initialised before main runs the tests, as googletest requires of a global environment.
// Googletest owns the object, so it must not be deleted here.
testing::Environment* const kAppEnvironment = testing::AddGlobalTestEnvironment(new AppEnvironment);

// Gives the main window a configuration folder of its own, so that the station list and the recent
// addresses start empty in each test. The folder is set before the base SetUp and removed after
// the base TearDown, so it is there for as long as the base fixture is set up.
class RadioWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        // A proxy from the environment could take the requests meant for the server on 127.0.0.1.
        // The change holds for the whole process and is not undone.
        unsetenv("http_proxy");
        unsetenv("HTTP_PROXY");
        fs::create_directories(config_);
        shared_.configFolder = config_.string() + "/";
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        fs::remove_all(config_);
    }

    std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        // The menu is rebuilt on each call, so the captions follow the list file and the recent
        // addresses as they are now.
        for (const auto& item : form_->Radio().Rebuild().Items())
            captions.push_back(item->Caption());
        return captions;
    }
    // Plays on through the manual clock, one status tick every 100 ms, and keeps each new
    // line of the info bar.
    std::vector<std::string> InfoBarLines(double seconds) {
        std::vector<std::string> lines;
        // Ten ticks to the second: 4.0 seconds make 40 rounds. Audio is rendered before the status
        // tick, so the tick sees the stream's new position. Just consecutive repeats are merged; a
        // line that comes back later is listed again.
        for (int tick = 0; tick < seconds * 10; ++tick) {
            RenderSeconds(0.1);
            form_->RunStatusTick();
            const std::string& text = form_->InfoBar().Text();
            if (lines.empty() || lines.back() != text)
                lines.push_back(text);
        }
        return lines;
    }

    fs::path config_ =
        fs::temp_directory_path() / ("quib-radio-window-" + std::to_string(getpid()));
};

TEST_F(RadioWindowTest, AStationFromTheListPlaysWithItsTitlesAndNoLength) {
    quibtest::LoopbackHttpServer server(
        [](const quibtest::HttpRequest&, quibtest::LoopbackHttpServer::Connection& c) {
            // RadioEndToEndTest counts 48000 as 3 s of audio, so 32000 is 2 s for each title, and
            // the 4 s rendered below reach the second one.
            quibtest::ServeIcy(c, {"Кино - Звезда", "Аквариум - Город"}, 32000);
        });
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"Нет станций", "-", "Добавить станцию…", "Открыть адрес…"}))
        << "a fresh list is empty";
    // Appending keeps what the list already holds. The window is not told of the change; the next
    // rebuild of the menu finds it.
    std::ofstream(config_ / "radio.m3u8", std::ios::app) << "#EXTINF:-1,Loopback FM\n"
                                                         << server.Url("/icy") << "\n";
    ASSERT_EQ(Captions()[0], "Loopback FM");

    form_->Radio().Rebuild().Item(0).Click();
    ASSERT_EQ(shared_.model.Count(), 1);
    EXPECT_EQ(PlayingFile(), server.Url("/icy"));
    EXPECT_EQ(shared_.model.PlayingItem().Title, "Loopback FM");
    EXPECT_TRUE(Playing());
    EXPECT_EQ(form_->SeekBar().Max(), 0) << "the seek bar has nothing to seek";
    EXPECT_TRUE(form_->PlayingLive());

    const std::vector<std::string> lines = InfoBarLines(4.0);
    // Gives the line's index, or lines.size() when it is missing. The two assertions must come
    // before the comparison: a missing second title would otherwise count as later than the first
    // and pass.
    const auto at = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    ASSERT_LT(at("Кино - Звезда — Loopback FM"), std::ptrdiff_t(lines.size())) << lines.back();
    ASSERT_LT(at("Аквариум - Город — Loopback FM"), std::ptrdiff_t(lines.size())) << lines.back();
    EXPECT_LT(at("Кино - Звезда — Loopback FM"), at("Аквариум - Город — Loopback FM"));
    EXPECT_EQ(form_->StationTitle(), "Аквариум - Город");
    EXPECT_EQ(TimeShown(), "00:04") << "the time counts up";
    // With a known length this would switch the display to the time left. The stream has none, so
    // the 4 s played so far must still show.
    form_->SetShowRemaining(true);
    form_->RunStatusTick();
    EXPECT_EQ(TimeShown(), "00:04") << "a station has no remaining time";
    EXPECT_EQ(form_->Stations().Recent(), std::vector<std::string>{server.Url("/icy")});
    EXPECT_EQ(Captions().back(), server.Url("/icy")) << "the recent address is in the menu";
}

TEST_F(RadioWindowTest, AddingAStationOrOpeningAnAddressPlaysOnlyStationAddresses) {
    quibtest::LoopbackHttpServer server(
        [](const quibtest::HttpRequest&, quibtest::LoopbackHttpServer::Connection& c) {
            if (c.Send("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n"))
                quibtest::SendTone(c);
        });
    std::vector<std::string> errors;
    // Collects the messages in place of the window's own way of showing them, so the test can
    // count them.
    form_->ShowError = [&](ui::Window*, const std::string&, const std::string& text) {
        errors.push_back(text);
    };
    // The two hooks below capture these variables by reference, so assigning to them later changes
    // the next answer. An empty optional stands for a cancelled dialog.
    std::optional<RadioStation> station = RadioStation{"Новая", server.Url("/new")};
    form_->AskStation = [&] { return station; };
    std::optional<std::string> address = "file:///etc/passwd";
    form_->AskAddress = [&] { return address; };

    // Finds the entry by its name, not its caption or position, which shift as stations and recent
    // addresses are added. It returns right after the click and does not touch the items again.
    const auto click = [this](const std::string& name) {
        for (const auto& item : form_->Radio().Rebuild().Items())
            if (item->Name() == name)
                return item->Click();
        ADD_FAILURE() << name;
    };
    click("RadioOpenAddress");
    EXPECT_EQ(errors.size(), 1u) << "a file is no station";
    EXPECT_EQ(shared_.model.Count(), 0);

    // Adding does two things: the station goes into the list and starts to play.
    click("RadioAddStation");
    EXPECT_EQ(form_->Stations().Stations(),
              (std::vector<RadioStation>{{"Новая", server.Url("/new")}}));
    EXPECT_EQ(PlayingFile(), server.Url("/new"));

    address = server.Url("/once");
    click("RadioOpenAddress");
    EXPECT_EQ(PlayingFile(), server.Url("/once"));
    EXPECT_EQ(form_->Stations().Stations().size(), 1u) << "played once, not kept";
    // Both addresses are noted as played, newest first, although just one of them is in the list.
    EXPECT_EQ(form_->Stations().Recent(),
              (std::vector<std::string>{server.Url("/once"), server.Url("/new")}));
    station.reset();
    address.reset();
    click("RadioAddStation");
    click("RadioOpenAddress");
    // The two entries are /new and /once from the steps above.
    EXPECT_EQ(shared_.model.Count(), 2) << "cancelled dialogs add nothing";
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(RadioWindowTest, AStationThatCannotBeReachedSaysWhy) {
    // A port nothing listens on: bound, then closed again.
    std::string url;
    {
        quibtest::LoopbackHttpServer gone(
            [](const quibtest::HttpRequest&, quibtest::LoopbackHttpServer::Connection&) {});
        // The address is copied out of the block, because the server must be gone before the
        // station is played.
        url = gone.Url("/live");
    }
    form_->PlayStation({"Тишина", url});
    // Nothing is rendered: a failed station never has audio for the manual clock to wait for.
    std::string line;
    // Connecting takes real time, not the manual clock's, so each round sleeps. The limit is 50
    // rounds of 100 ms, about 5 s, and the loop ends early once the failure line shows.
    for (int tick = 0; tick < 50 && !line.starts_with("Станция недоступна: "); ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        form_->RunStatusTick();
        line = form_->InfoBar().Text();
    }
    EXPECT_EQ(line, "Станция недоступна: не удаётся подключиться");
    EXPECT_TRUE(Playing()) << "a failed station stays, silent: it did not end";
    // The failed stream is still held by the player, so the test frees it. The handle is then
    // zeroed so that nothing run later finds a freed stream there.
    BASS_StreamFree(shared_.player.Channel);
    shared_.player.Channel = 0;
}

} // namespace
