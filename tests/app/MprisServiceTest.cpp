// The desktop's media controls on a private session bus: a client on its own connection
// reads every property, calls the methods and listens for the signals, while the null
// output's capture tells what was heard.

#include "app/MprisService.h"

#include "app/MainWindow.h"
#include "app/MprisState.h"
#include "platform/audio/quibaudio_null.h"
#include "platform/ui/Application.h"
#include "playlist/AddTrack.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinVolumeBar.h"
#include "skin/files/ProgramFolder.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QObject>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace quib;
namespace fs = std::filesystem;

namespace {

const fs::path kMedia = fs::path(QUIB_BINARY_DIR) / "test-media";
constexpr const char* kName = "org.mpris.MediaPlayer2.quib";
constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";
constexpr const char* kRoot = "org.mpris.MediaPlayer2";

// A session bus of the test's own, for the whole run. The daemon is this process's child and
// is told to end when the test process does, however it ends.
class PrivateBus {
public:
    // The child hands the pipe's write end to dbus-daemon as descriptor 3, where --print-address=3
    // writes the address. The copy made by dup2 does not inherit close-on-exec, so it survives
    // execlp while the original pipe ends close. If the pipe or the fork fails, or the daemon
    // cannot be run, address_ stays empty, and SetUp turns that into a skipped test.
    PrivateBus() {
        int address[2];
        if (::pipe2(address, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(address[1], 3);
            ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=3",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(address[1]);
        std::string text;
        char buffer[256];
        ssize_t n;
        // A read may return part of the line, so reading goes on until a newline arrives. The
        // parent has closed its own write end first; otherwise a child that ended without printing
        // would never produce end of file, and this loop would wait for ever.
        while (text.find('\n') == std::string::npos &&
               (n = ::read(address[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        ::close(address[0]);
        // An address counts when its line is complete; the newline itself is cut off.
        if (const std::size_t end = text.find('\n'); end != std::string::npos)
            address_ = text.substr(0, end);
    }
    ~PrivateBus() {
        // pid_ is -1 when the pipe or the fork failed, and kill with -1 would signal every process
        // this user may signal. After the kill, waitpid reaps the daemon so that no zombie is
        // left.
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& Address() const { return address_; }

private:
    std::string address_;
    pid_t pid_ = -1;
};

// The daemon starts at the first call and is shared by the whole run, because the static object is
// destroyed at process exit. Every fixture therefore meets the same bus, and the service has to
// give its name up between tests.
PrivateBus& Bus() {
    static PrivateBus bus;
    return bus;
}

// The holder is apart from App() so that the environment's TearDown can destroy the application
// while main is still running, not during static destruction.
std::unique_ptr<ui::Application>& AppHolder() {
    static std::unique_ptr<ui::Application> app;
    return app;
}

// The application is created on first use. The argument count and array are static so that they
// outlive it, and argv ends with the usual null pointer. A call after TearDown would build a
// second application.
ui::Application& App() {
    static int argc = 1;
    static char name[] = "mpris-test";
    static char* argv[] = {name, nullptr};
    if (!AppHolder())
        AppHolder() = std::make_unique<ui::Application>(argc, argv);
    return *AppHolder();
}

class AppEnvironment : public testing::Environment {
public:
    void SetUp() override {
        App();
        SkinButton::SetMinimumFade(std::chrono::milliseconds(0));
    }
    void TearDown() override { AppHolder().reset(); }
};
// The initializer runs before main, which registers the environment in time for RUN_ALL_TESTS.
// GoogleTest takes ownership of the object, so nothing here deletes it.
testing::Environment* const kAppEnvironment = testing::AddGlobalTestEnvironment(new AppEnvironment);

// Waiting has to keep the event loop turning, since the window, the service and the test's client
// are all created on this thread. The do-while runs at least one round, even for 0 milliseconds.
void Pump(int milliseconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        App().ProcessMessages();
        QTest::qWait(1);
    } while (std::chrono::steady_clock::now() < end);
}

// Stands in for the playlist window: it lends MainWindow a real window and ignores repaint and row
// requests, so the tests look at the model and not at a list.
class FakePlayList : public MainPlayListLink {
public:
    ui::Window& ListWindow() override { return window; }
    void RepaintCurrentList() override {}
    void SelectRow(int) override {}
    ui::Window window;
};

} // namespace

// Gathers the signals the service sends.
class SignalLog : public QObject {
    Q_OBJECT
public:
    // One map for each PropertiesChanged of the Player interface, in order of arrival. Tests clear
    // it to forget what was announced while they were setting up.
    std::vector<QVariantMap> changes;
    std::vector<qlonglong> seeks;

    bool ChangedWith(const QString& property) const {
        return std::any_of(changes.begin(), changes.end(),
                           [&](const QVariantMap& m) { return m.contains(property); });
    }
    // Searches from the newest change back, so a property announced twice gives its latest value.
    // One never announced gives an invalid QVariant, whose toString is empty, so a comparison with
    // a status name fails as it should.
    QVariant LastValueOf(const QString& property) const {
        for (auto it = changes.rbegin(); it != changes.rend(); ++it)
            if (it->contains(property))
                return it->value(property);
        return {};
    }

public slots:
    // The parameter types must match the SLOT string in SetUp, because that connection is made by
    // text and a mismatch shows up only at run time. The list of invalidated names is accepted for
    // the signature and not used.
    void PropertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList&) {
        if (interface == kPlayer)
            changes.push_back(changed);
    }
    void Seeked(qlonglong position) { seeks.push_back(position); }
};

namespace {

class MprisServiceTest : public testing::Test {
protected:
    // The order matters: the program folder is set before the window is built, the window exists
    // before the service that refers to it, and the client connects last, when the name it calls
    // is already served.
    void SetUp() override {
        // A skip here leaves form_, service_ and client_ null. TearDown still runs after it, and
        // resetting null pointers does nothing.
        if (Bus().Address().empty())
            GTEST_SKIP() << "needs dbus-daemon";
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests within one process reuse the name, which TearDown has emptied by then.
        folder_ = fs::temp_directory_path() / ("quib-mpris-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        const fs::path built(QUIB_PROGRAM_DIR);
        // Overwriting lets the copy succeed over a folder left behind by an interrupted run that
        // had the same process id.
        fs::copy(built / "Skins", folder_ / "Skins",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy_file(built / "Analog.bmp", folder_ / "Analog.bmp",
                      fs::copy_options::overwrite_existing);
        OverrideProgramFolder(folder_.string());
        // This copy of the path ends with a slash, while the one given to OverrideProgramFolder
        // does not.
        shared_.programFolder = folder_.string() + "/";

        form_ = std::make_unique<MainWindow>(shared_);
        form_->SetPlayList(playList_);
        // Refusing the close keeps the window alive after Quit, so the test can count the request
        // and TearDown still finds the fixture whole.
        form_->OnCloseQuery = [this](ui::Window&, bool& allow) {
            ++closeRequests_;
            allow = false;
        };
        ASSERT_TRUE(QuibNull_SetManualClock(0)); // the output plays in real time
        service_ = std::make_unique<MprisService>(
            *form_, shared_, [this] { ++raises_; }, Bus().Address());

        // Qt keeps connections in a registry under their names. TearDown has to disconnect
        // "client" by that name, or the next test would get the old connection back.
        client_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromStdString(Bus().Address()), "client"));
        ASSERT_TRUE(client_->isConnected());
        client_->connect(kName, kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                         &log_, SLOT(PropertiesChanged(QString, QVariantMap, QStringList)));
        client_->connect(kName, kPath, kPlayer, "Seeked", &log_, SLOT(Seeked(qlonglong)));
        Pump(20);
    }

    // Runs against the order of SetUp: the client goes first, then the service, and the window
    // last because the service was given a reference to it. Destroying the service also frees the
    // bus name for the next test. An error while removing the folder is ignored, so it cannot fail
    // a test.
    void TearDown() override {
        QuibNull_StartCapture(0);
        client_.reset();
        QDBusConnection::disconnectFromBus("client");
        service_.reset();
        form_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Sends the call without blocking and pumps until the reply is in, since a blocking call would
    // stop the very thread that runs the window and the service. Error replies are returned like
    // others; callers that care look at the type.
    QDBusMessage Call(const char* interface, const char* method, const QVariantList& args = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(kName, kPath, interface, method);
        call.setArguments(args);
        QDBusPendingCall pending = client_->asyncCall(call, 10000);
        // The deadline equals the call's own timeout of 10,000 ms, so a lost reply ends in a
        // failure naming the method and not in a hang.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!pending.isFinished() && std::chrono::steady_clock::now() < end)
            Pump(1);
        EXPECT_TRUE(pending.isFinished()) << method;
        return pending.reply();
    }
    QVariant Get(const char* interface, const char* property) {
        const QDBusMessage reply =
            Call("org.freedesktop.DBus.Properties", "Get", {QString(interface), QString(property)});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << property << " " << reply.errorMessage().toStdString();
        // Properties.Get wraps its result in a D-Bus variant, which is opened here. Containers
        // such as Metadata still come out undecoded and need qdbus_cast. With no argument in the
        // reply, value(0) yields an invalid QVariant instead of reading past the list.
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    // The value is wrapped in QDBusVariant because Properties.Set takes a variant as its third
    // argument. The reply is returned unchecked, as some tests expect an error.
    QDBusMessage Set(const char* property, const QVariant& value) {
        return Call(
            "org.freedesktop.DBus.Properties", "Set",
            {QString(kPlayer), QString(property), QVariant::fromValue(QDBusVariant(value))});
    }
    QVariantMap GetAll(const char* interface) {
        const QDBusMessage reply =
            Call("org.freedesktop.DBus.Properties", "GetAll", {QString(interface)});
        return qdbus_cast<QVariantMap>(reply.arguments().value(0));
    }
    QString Status() { return Get(kPlayer, "PlaybackStatus").toString(); }
    QVariantMap Metadata() { return qdbus_cast<QVariantMap>(Get(kPlayer, "Metadata")); }
    // Waits for the next look at the player to have gone out.
    void AwaitPoll() { Pump(450); }

    void Add(const std::string& media) {
        AddTrack(shared_.model, (kMedia / media).string(), shared_.model.Count());
    }
    // The first item playing, through the bus.
    void PlayFirstOf(std::initializer_list<const char*> media) {
        for (const char* m : media)
            Add(m);
        // Starting on the last item makes Next wrap: with three files CurrentTrack is 2 and Next
        // leads to 0. With a single file it goes from 0 to 0.
        shared_.model.CurrentTrack = static_cast<int>(media.size()) - 1;
        Call(kPlayer, "Next"); // wraps to item 0
        ASSERT_EQ(shared_.model.CurrentTrack, 0);
        ASSERT_EQ(Status(), "Playing");
    }

    // The loudest sample of each 10 ms of what the output mixed since the capture started.
    static std::vector<float> PeaksOfCapture() {
        // Room for four seconds at 44100 frames a second, two floats to a frame. TakeCapture
        // counts in frames, so its limit is half the number of floats.
        std::vector<float> frames(2 * 44100 * 4);
        const std::uint32_t n = QuibNull_TakeCapture(frames.data(), 44100 * 4);
        std::vector<float> peaks;
        // A window is 441 frames, 10 ms at 44100 Hz. An incomplete last window is dropped: 1000
        // frames give windows at 0 and 441, and the remaining 118 frames are left out.
        for (std::uint32_t start = 0; start + 441 <= n; start += 441) {
            float peak = 0;
            // Frames are interleaved pairs, so frame numbers are doubled to index samples: the
            // window starting at frame 441 covers samples 882 to 1763, both channels together.
            for (std::uint32_t i = start * 2; i < (start + 441) * 2; ++i)
                peak = std::max(peak, std::fabs(frames[i]));
            peaks.push_back(peak);
        }
        return peaks;
    }

    fs::path folder_;
    // Declared before form_ and service_, which are both built on it, so it is destroyed after
    // them.
    SharedState shared_;
    FakePlayList playList_;
    std::unique_ptr<MainWindow> form_;
    std::unique_ptr<MprisService> service_;
    std::unique_ptr<QDBusConnection> client_;
    SignalLog log_;
    int closeRequests_ = 0;
    int raises_ = 0;
};

TEST_F(MprisServiceTest, EveryPropertyReadsWhatThePlayerIs) {
    const QVariantMap root = GetAll(kRoot);
    EXPECT_EQ(root.value("Identity").toString(), "Quib");
    EXPECT_EQ(root.value("DesktopEntry").toString(), "quib");
    EXPECT_TRUE(root.value("CanQuit").toBool());
    EXPECT_TRUE(root.value("CanRaise").toBool());
    EXPECT_FALSE(root.value("HasTrackList").toBool());
    EXPECT_EQ(qdbus_cast<QStringList>(root.value("SupportedUriSchemes")), QStringList{"file"});
    const QStringList mimes = qdbus_cast<QStringList>(root.value("SupportedMimeTypes"));
    for (const char* mime : {"audio/mpeg", "audio/ogg", "audio/x-ms-wma", "audio/flac",
                             "audio/x-mpegurl", "application/xspf+xml"})
        EXPECT_TRUE(mimes.contains(mime)) << mime;

    // Nothing open yet.
    QVariantMap player = GetAll(kPlayer);
    // The exact count makes a property added to or dropped from the interface show up here.
    EXPECT_EQ(player.size(), 15);
    EXPECT_EQ(player.value("PlaybackStatus").toString(), "Stopped");
    EXPECT_EQ(player.value("LoopStatus").toString(), "None");
    EXPECT_FALSE(player.value("Shuffle").toBool());
    EXPECT_FALSE(player.value("CanPlay").toBool());
    EXPECT_FALSE(player.value("CanGoNext").toBool());
    EXPECT_FALSE(player.value("CanSeek").toBool());
    EXPECT_TRUE(player.value("CanControl").toBool());
    EXPECT_EQ(player.value("Rate").toDouble(), 1.0);
    EXPECT_EQ(qdbus_cast<QVariantMap>(player.value("Metadata"))
                  .value("mpris:trackid")
                  .value<QDBusObjectPath>()
                  .path(),
              "/org/mpris/MediaPlayer2/TrackList/NoTrack");

    // A tagged file of the user's: title, artist and album from its tags.
    const fs::path tagged = folder_ / "Песня с тегами.ogg";
    // The tags are written to a copy, so the media shared with other tests stays untagged. Its
    // name has Cyrillic letters and spaces to put the URL encoding to the test.
    fs::copy_file(kMedia / "tone-440-10s.ogg", tagged);
    {
        // The block ends the FileRef's life, and with it its hold on the file, before the player
        // opens the track.
        TagLib::FileRef file(tagged.c_str());
        ASSERT_FALSE(file.isNull());
        file.tag()->setTitle(TagLib::String("Заголовок", TagLib::String::UTF8));
        file.tag()->setArtist(TagLib::String("Исполнитель", TagLib::String::UTF8));
        file.tag()->setAlbum(TagLib::String("Альбом", TagLib::String::UTF8));
        ASSERT_TRUE(file.save());
    }
    AddTrack(shared_.model, tagged.string(), 0);
    shared_.model.CurrentTrack = 0;
    Call(kPlayer, "Next");
    Pump(300);
    player = GetAll(kPlayer);
    EXPECT_EQ(player.value("PlaybackStatus").toString(), "Playing");
    EXPECT_TRUE(player.value("CanPlay").toBool());
    EXPECT_TRUE(player.value("CanPause").toBool());
    EXPECT_TRUE(player.value("CanSeek").toBool());
    EXPECT_TRUE(player.value("CanGoNext").toBool());
    EXPECT_TRUE(player.value("CanGoPrevious").toBool());
    EXPECT_DOUBLE_EQ(player.value("Volume").toDouble(), BASS_GetVolume());
    // Positions are in microseconds. After 300 ms of pumping at least 0.1 s must have been played,
    // and the upper bound of 3 s leaves room for a slow machine.
    const qlonglong position = player.value("Position").toLongLong();
    EXPECT_GT(position, 100'000);
    EXPECT_LT(position, 3'000'000);
    const QVariantMap metadata = qdbus_cast<QVariantMap>(player.value("Metadata"));
    EXPECT_EQ(metadata.value("mpris:trackid").value<QDBusObjectPath>().path(),
              "/org/quib/playlist/0/row/0");
    EXPECT_NEAR(metadata.value("mpris:length").toLongLong(), 10'000'000, 50'000);
    EXPECT_EQ(metadata.value("xesam:title").toString(), "Заголовок");
    EXPECT_EQ(qdbus_cast<QStringList>(metadata.value("xesam:artist")), QStringList{"Исполнитель"});
    EXPECT_EQ(metadata.value("xesam:album").toString(), "Альбом");
    // The file name is expected as percent-encoded UTF-8 with %20 for each space. The folder is
    // put in as it is, so the comparison relies on a temporary path that needs no encoding.
    EXPECT_EQ(
        metadata.value("xesam:url").toString(),
        "file://" + QString::fromStdString(folder_.string()) +
            "/%D0%9F%D0%B5%D1%81%D0%BD%D1%8F%20%D1%81%20%D1%82%D0%B5%D0%B3%D0%B0%D0%BC%D0%B8.ogg");

    // Each property also reads alone; a property that does not exist is an error.
    for (const auto& [name, value] : player.toStdMap()) {
        // Position moves on between the two reads, and Metadata arrives as an undecoded container
        // that does not compare by value.
        if (name != "Position" && name != "Metadata") {
            EXPECT_EQ(Get(kPlayer, name.toUtf8().constData()), value) << name.toStdString();
        }
    }
    // Goes through Call and not Get, because Get records a failure on an error reply, which is the
    // expected answer here.
    const QDBusMessage missing =
        Call("org.freedesktop.DBus.Properties", "Get", {QString(kPlayer), QString("Colour")});
    EXPECT_EQ(missing.type(), QDBusMessage::ErrorMessage);

    const QDBusMessage introspection = Call("org.freedesktop.DBus.Introspectable", "Introspect");
    const QString xml = introspection.arguments().value(0).toString();
    EXPECT_TRUE(xml.contains("<interface name=\"org.mpris.MediaPlayer2.Player\">"));
    EXPECT_TRUE(xml.contains("<method name=\"OpenUri\">"));
}

TEST_F(MprisServiceTest, PlayPauseRampsDownAndPausesThenResumes) {
    PlayFirstOf({"tone-440-10s.ogg"});
    Pump(300);
    ASSERT_TRUE(QuibNull_StartCapture(44100 * 4));
    // About ten windows at full level come before the pause, so the first of them can serve as the
    // reference for every threshold below.
    Pump(100);
    Call(kPlayer, "PlayPause");
    EXPECT_EQ(Status(), "Paused");
    Pump(200);
    const std::vector<float> peaks = PeaksOfCapture();
    // Some 300 ms are pumped in all, about 30 windows; more than 20 are asked for, to allow for
    // timing.
    ASSERT_GT(peaks.size(), 20u);
    const float full = peaks.front();
    EXPECT_GT(full, 0.02f) << "the tone was heard before the pause";
    // The ramp: the level falls through the middle values to silence, not at once.
    const auto between = std::count_if(peaks.begin(), peaks.end(), [full](float p) {
        return p > 0.15f * full && p < 0.85f * full;
    });
    // Five windows are 50 ms of falling level. If full is 0.1, peaks between 0.015 and 0.085
    // count; a sudden cut would leave hardly a window in that range.
    EXPECT_GE(between, 5) << "levels between loud and silent while the ramp runs";
    EXPECT_LT(peaks.back(), 0.001f) << "silence after the pause";
    const auto firstQuiet =
        std::find_if(peaks.begin(), peaks.end(), [full](float p) { return p < 0.5f * full; });
    // The margin between 0.5 and 0.6 allows a little ripple: with full at 0.1, the first peak
    // under 0.05 marks the spot, and no later one may reach 0.06.
    EXPECT_TRUE(std::all_of(firstQuiet, peaks.end(), [full](float p) { return p < 0.6f * full; }))
        << "once down, the level stays down";
    AwaitPoll();
    // Status() asks the service directly and shows a change at once, whereas the signal is looked
    // for after AwaitPoll, which is why both are checked.
    EXPECT_EQ(log_.LastValueOf("PlaybackStatus").toString(), "Paused");

    // Pause while paused changes nothing; Play resumes with the ramp up.
    Call(kPlayer, "Pause");
    EXPECT_EQ(Status(), "Paused");
    ASSERT_TRUE(QuibNull_StartCapture(44100 * 4));
    Call(kPlayer, "Play");
    EXPECT_EQ(Status(), "Playing");
    Pump(200);
    // A new capture was started just before Play, so these peaks hold the way up and nothing of
    // the earlier pause.
    const std::vector<float> resumed = PeaksOfCapture();
    ASSERT_FALSE(resumed.empty());
    EXPECT_GT(*std::max_element(resumed.begin(), resumed.end()), 0.8f * full);
    Call(kPlayer, "Play");
    EXPECT_EQ(Status(), "Playing") << "Play while playing does not pause";
    AwaitPoll();
    EXPECT_EQ(log_.LastValueOf("PlaybackStatus").toString(), "Playing");
}

TEST_F(MprisServiceTest, NextAndPreviousChangeTheTrackAndItsMetadata) {
    PlayFirstOf({"tone-440-2s.wav", "tone-440-10s.ogg", "tone-440-2s.mp3"});
    AwaitPoll();
    // Drops what was announced for the first track, so that the Metadata change found later must
    // come from Next.
    log_.changes.clear();

    Call(kPlayer, "Next");
    EXPECT_EQ(shared_.model.CurrentTrack, 1);
    QVariantMap metadata = Metadata();
    EXPECT_EQ(metadata.value("mpris:trackid").value<QDBusObjectPath>().path(),
              "/org/quib/playlist/0/row/1");
    EXPECT_TRUE(metadata.value("xesam:url").toString().endsWith("/tone-440-10s.ogg"));
    EXPECT_NEAR(metadata.value("mpris:length").toLongLong(), 10'000'000, 50'000);
    EXPECT_EQ(metadata.value("xesam:title").toString(), "tone-440-10s") << "no tags: the name";
    AwaitPoll();
    ASSERT_TRUE(log_.ChangedWith("Metadata"));
    EXPECT_EQ(qdbus_cast<QVariantMap>(log_.LastValueOf("Metadata"))
                  .value("mpris:trackid")
                  .value<QDBusObjectPath>()
                  .path(),
              "/org/quib/playlist/0/row/1");

    // From row 1 the first call leads to row 0 and the second wraps to row 2.
    Call(kPlayer, "Previous");
    Call(kPlayer, "Previous"); // wraps to the last
    EXPECT_EQ(shared_.model.CurrentTrack, 2);
    EXPECT_TRUE(Metadata().value("xesam:url").toString().endsWith("/tone-440-2s.mp3"));

    Call(kPlayer, "Stop");
    EXPECT_EQ(Status(), "Stopped");
    // Stop also rewinds: the channel stands at byte 0.
    EXPECT_EQ(BASS_ChannelGetPosition(shared_.player.Channel, QUIB_POS_BYTE), 0u);
    AwaitPoll();
    EXPECT_EQ(log_.LastValueOf("PlaybackStatus").toString(), "Stopped");
}

TEST_F(MprisServiceTest, ModesAndVolumeSetFromTheBusMoveTheControlsAndAreAnnounced) {
    PlayFirstOf({"tone-440-10s.ogg"});
    AwaitPoll();
    log_.changes.clear();

    EXPECT_EQ(Set("LoopStatus", QString("Playlist")).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(shared_.model.RepeatOn);
    EXPECT_TRUE(form_->Button("RepeatBtn")->secondPair) << "the switch shows the mode";
    EXPECT_EQ(Set("Shuffle", true).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(shared_.model.ShuffleOn);
    EXPECT_TRUE(form_->Button("ShuffleBtn")->secondPair);
    EXPECT_EQ(Set("Volume", 0.25).type(), QDBusMessage::ReplyMessage);
    EXPECT_FLOAT_EQ(BASS_GetVolume(), 0.25f);
    EXPECT_EQ(Set("Volume", 7.0).type(), QDBusMessage::ReplyMessage);
    EXPECT_FLOAT_EQ(BASS_GetVolume(), 1.0f) << "held to full";
    EXPECT_EQ(Set("Volume", std::numeric_limits<double>::quiet_NaN()).type(),
              QDBusMessage::ErrorMessage);
    EXPECT_FLOAT_EQ(BASS_GetVolume(), 1.0f) << "no volume is no change";
    // The last valid volume before the poll. The announcement must carry this value, not the 0.25
    // or 1.0 set on the way.
    EXPECT_EQ(Set("Volume", 0.5).type(), QDBusMessage::ReplyMessage);
    // PlaybackStatus can be read but not written; pausing goes through the methods.
    EXPECT_EQ(Set("PlaybackStatus", QString("Paused")).type(), QDBusMessage::ErrorMessage);
    AwaitPoll();
    EXPECT_EQ(log_.LastValueOf("LoopStatus").toString(), "Playlist");
    EXPECT_EQ(log_.LastValueOf("Shuffle").toBool(), true);
    EXPECT_DOUBLE_EQ(log_.LastValueOf("Volume").toDouble(), 0.5);

    // The same switches clicked by the mouse are announced too.
    form_->Button("RepeatBtn")->Click();
    EXPECT_FALSE(shared_.model.RepeatOn);
    AwaitPoll();
    EXPECT_EQ(log_.LastValueOf("LoopStatus").toString(), "None");
    // The mode asked again as it is: the switch is not clicked.
    Set("Shuffle", true);
    EXPECT_TRUE(form_->Button("ShuffleBtn")->secondPair);
    EXPECT_TRUE(shared_.model.ShuffleOn);
}

TEST_F(MprisServiceTest, SeeksMoveThePositionAndAreSignalled) {
    PlayFirstOf({"tone-440-10s.ogg", "tone-440-2s.wav"});
    // Seek takes an offset in microseconds from the current position. The track has only just
    // begun, so five seconds forward lands near 5,000,000, and the bounds allow for what plays in
    // the meantime.
    Call(kPlayer, "Seek", {qlonglong(5'000'000)});
    const qlonglong afterSeek = Get(kPlayer, "Position").toLongLong();
    EXPECT_GT(afterSeek, 4'900'000);
    EXPECT_LT(afterSeek, 6'000'000);
    Pump(50);
    // The 50 ms pumped here are far less than AwaitPoll's 450, so a seek made through the bus must
    // be signalled without waiting for the next look.
    ASSERT_FALSE(log_.seeks.empty());
    EXPECT_NEAR(log_.seeks.back(), 5'000'000, 200'000);

    const QString track = "/org/quib/playlist/0/row/0";
    Call(kPlayer, "SetPosition",
         {QVariant::fromValue(QDBusObjectPath(track)), qlonglong(1'000'000)});
    EXPECT_LT(Get(kPlayer, "Position").toLongLong(), 1'500'000);
    // Another track's id, or a place beyond the end, is ignored.
    Call(
        kPlayer, "SetPosition",
        {QVariant::fromValue(QDBusObjectPath("/org/quib/playlist/0/row/1")), qlonglong(8'000'000)});
    Call(kPlayer, "SetPosition",
         {QVariant::fromValue(QDBusObjectPath(track)), qlonglong(99'000'000)});
    // Playback is still shortly after the 1 s set before, so neither 8 s nor 99 s was taken.
    EXPECT_LT(Get(kPlayer, "Position").toLongLong(), 2'000'000);

    // Back before the start goes to the start; beyond the end goes to the next track, also
    // for the farthest offsets a caller can send.
    Call(kPlayer, "Seek", {qlonglong(-60'000'000)});
    EXPECT_LT(Get(kPlayer, "Position").toLongLong(), 300'000);
    Call(kPlayer, "Seek", {std::numeric_limits<qlonglong>::min()});
    EXPECT_LT(Get(kPlayer, "Position").toLongLong(), 300'000);
    EXPECT_EQ(shared_.model.CurrentTrack, 0);
    // The largest offset added to a position above zero would overflow a qlonglong, so this also
    // checks that the sum is held in range. The result is the same as for an ordinary seek past
    // the end.
    Call(kPlayer, "Seek", {std::numeric_limits<qlonglong>::max()});
    EXPECT_EQ(shared_.model.CurrentTrack, 1);

    // A seek by the seek bar, not through the bus, is noticed by the next look.
    const std::size_t seeks = log_.seeks.size();
    AwaitPoll();
    // Three quarters of the two-second track is 1.5 s, well ahead of where about 450 ms of play
    // has brought it. The wait before lets the service see the old position, and the wait after
    // ends just short of the track's end.
    form_->SeekTo(BASS_ChannelGetLength(shared_.player.Channel, QUIB_POS_BYTE) * 3 / 4);
    AwaitPoll();
    EXPECT_GT(log_.seeks.size(), seeks);
}

TEST_F(MprisServiceTest, OpenUriAppendsAndPlaysLocalFilesOnly) {
    // One item is already in the list, so the opened file must become row 1 and be made current.
    Add("tone-440-2s.wav");
    const QString uri =
        QUrl::fromLocalFile(QString::fromStdString((kMedia / "tone-440-2s.ogg").string()))
            .toString(QUrl::FullyEncoded);
    EXPECT_EQ(Call(kPlayer, "OpenUri", {uri}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(shared_.model.Count(), 2);
    EXPECT_EQ(shared_.model.CurrentTrack, 1);
    EXPECT_EQ(Status(), "Playing");
    EXPECT_TRUE(Metadata().value("xesam:url").toString().endsWith("/tone-440-2s.ogg"));

    EXPECT_EQ(Call(kPlayer, "OpenUri", {QString("http://example.org/a.mp3")}).type(),
              QDBusMessage::ErrorMessage);
    // A missing local file must leave the list as it was; the kind of reply is not checked.
    Call(kPlayer, "OpenUri", {QString("file:///no/such/file.mp3")});
    EXPECT_EQ(shared_.model.Count(), 2);
}

TEST_F(MprisServiceTest, RaiseAndQuitDoWhatTheirButtonsDo) {
    Call(kRoot, "Raise");
    EXPECT_EQ(raises_, 1);
    Call(kRoot, "Quit");
    EXPECT_EQ(closeRequests_, 1) << "Quit closes the main window as its close button";
}

TEST_F(MprisServiceTest, ATakenNameOrNoBusIsAnError) {
    // service_ already owns the name on this bus, so a second service cannot have it. The
    // constructor throws before the null raise callback could be of use.
    EXPECT_THROW(MprisService(*form_, shared_, nullptr, Bus().Address()), MprisError);
    EXPECT_THROW(MprisService(*form_, shared_, nullptr, "unix:path=/nonexistent/bus"), MprisError);
    // The first service still answers.
    EXPECT_EQ(Get(kRoot, "Identity").toString(), "Quib");
}

// These functions work on plain snapshots, so the test needs neither the fixture nor a bus.
TEST(MprisStateTest, ChangesAreNamedOncePerProperty) {
    MprisSnapshot a;
    a.playlist = 0;
    a.row = 1;
    a.lengthUs = 2'000'000;
    EXPECT_TRUE(ChangedProperties(a, a, false).empty());
    MprisSnapshot b = a;
    b.status = MprisStatus::Playing;
    b.repeat = true;
    b.volume = 0.5;
    b.row = 2;
    b.canSeek = true;
    const std::vector<std::string_view> names = ChangedProperties(a, b, false);
    // The vector comparison fixes the order as well as the names. The changed row has no property
    // of its own and appears as Metadata.
    EXPECT_EQ(names, (std::vector<std::string_view>{"PlaybackStatus", "LoopStatus", "Volume",
                                                    "Metadata", "CanSeek"}));
    // With true as the third argument Metadata is named even when both snapshots are equal.
    EXPECT_EQ(ChangedProperties(a, a, true), std::vector<std::string_view>{"Metadata"});
    EXPECT_EQ(TrackObjectPath(3, 14), "/org/quib/playlist/3/row/14");
    EXPECT_EQ(TrackObjectPath(0, -1), "/org/mpris/MediaPlayer2/TrackList/NoTrack");

    // The position is compared with where playing would have brought it: from 1,000,000 with
    // 200,000 µs gone, 1,200,000 is due and 1,210,000 is close enough.
    EXPECT_FALSE(PositionJumped(1'000'000, 1'210'000, 200'000, true));
    // When not playing, the position is due to stay put, so the time gone by does not count. By
    // the same rule, the move from 1 s to 3 s in the last case is a jump.
    EXPECT_FALSE(PositionJumped(1'000'000, 1'000'000, 200'000, false));
    EXPECT_TRUE(PositionJumped(1'000'000, 5'000'000, 200'000, true));
    EXPECT_TRUE(PositionJumped(5'000'000, 1'000'000, 200'000, true));
    EXPECT_TRUE(PositionJumped(1'000'000, 3'000'000, 200'000, false));
}

} // namespace

#include "MprisServiceTest.moc"
