#include "app/SingleInstance.h"

#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quib {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(ForwardedText, PutsASpaceBeforeEachArgumentAndTheReceiverJoinsThemIntoOnePath) {
    struct Case {
        std::vector<std::string> arguments;
        const char* text;
        const char* path;
    };
    const Case cases[] = {
        {{}, "", ""},
        {{"/music/a.mp3"}, " /music/a.mp3", "/music/a.mp3"},
        {{"C:\\My", "Music\\x.mp3"}, " C:\\My Music\\x.mp3", "C:\\My Music\\x.mp3"},
        {{"a.mp3", "b.ogg"}, " a.mp3 b.ogg", "a.mp3 b.ogg"},
        {{"", ""}, "  ", " "},
    };
    for (const Case& c : cases) {
        const std::string text = ForwardedText(c.arguments);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(ForwardedPath(text), c.path);
    }
}

TEST(ArgumentsToForward, PutsTheWorkingFolderBeforeARelativeFirstArgumentOnly) {
    using Args = std::vector<std::string>;
    EXPECT_EQ(ArgumentsToForward({}, "/home/u"), Args{});
    EXPECT_EQ(ArgumentsToForward({"My", "Music/x.mp3"}, "/home/u"),
              (Args{"/home/u/My", "Music/x.mp3"}));
    EXPECT_EQ(ArgumentsToForward({"/abs.mp3", "b"}, "/home/u/"), (Args{"/abs.mp3", "b"}));
    EXPECT_EQ(ArgumentsToForward({"", "b"}, "/home/u"), (Args{"", "b"}));
}

TEST(PeerIsUser, TellsThePeersUserAndRefusesWhatIsNoSocket) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(PeerIsUser(pair[0], ::geteuid()));
    EXPECT_FALSE(PeerIsUser(pair[0], ::geteuid() + 1));
    ::close(pair[0]);
    ::close(pair[1]);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    EXPECT_FALSE(PeerIsUser(pipeFds[0], ::geteuid()));
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("quib-instance-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::permissions(folder_, fs::perms::owner_all);
        socket_ = (folder_ / "quib-player.socket").string();
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs the UI thread's events until `done` or two seconds have passed.
    static void PumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 2s;
        while (!done() && std::chrono::steady_clock::now() < end) {
            ui::Application::Current()->ProcessMessages();
            std::this_thread::sleep_for(1ms);
        }
    }

    std::unique_ptr<InstanceServer> StartFirst() {
        InstanceProbe probe(socket_);
        EXPECT_FALSE(probe.AnotherInstanceRuns());
        return std::make_unique<InstanceServer>(probe.TakeListeningSocket(), socket_);
    }

    fs::path folder_;
    std::string socket_;
};

// A second instance on its own thread: probes, forwards, and notes when the answer came.
struct SecondInstance {
    explicit SecondInstance(const std::string& socket, std::string text) {
        thread = std::thread([this, socket, text] {
            InstanceProbe probe(socket);
            foundFirst = probe.AnotherInstanceRuns();
            std::string why;
            acknowledged = probe.Forward(text, why, 5000);
            problem = why;
            done = true;
        });
    }
    ~SecondInstance() { thread.join(); }

    std::thread thread;
    std::atomic<bool> foundFirst = false;
    std::atomic<bool> acknowledged = false;
    std::atomic<bool> done = false;
    std::string problem;
};

TEST_F(SingleInstanceTest, TheSecondInstanceGetsItsAnswerOnlyAfterTheFirstHasHandledTheText) {
    auto server = StartFirst();
    std::vector<std::string> received;
    std::atomic<bool> handlerFinished = false;
    bool answeredWhileHandling = false;
    std::optional<SecondInstance> second;
    server->SetHandler([&](const std::string& text) {
        received.push_back(text);
        // The handler lets messages run (as a volume ramp does); the sender keeps waiting.
        const auto end = std::chrono::steady_clock::now() + 100ms;
        while (std::chrono::steady_clock::now() < end) {
            ui::Application::Current()->ProcessMessages();
            answeredWhileHandling |= second->done.load();
        }
        handlerFinished = true;
    });
    second.emplace(socket_, " C:\\My Music\\x.mp3");
    PumpUntil([&] { return second->done.load(); });
    EXPECT_TRUE(second->foundFirst);
    EXPECT_TRUE(second->acknowledged) << second->problem;
    EXPECT_FALSE(answeredWhileHandling);
    EXPECT_TRUE(handlerFinished);
    EXPECT_EQ(received, std::vector<std::string>{" C:\\My Music\\x.mp3"});
}

TEST_F(SingleInstanceTest, AnEmptyTextIsHandedOverAsWell) {
    auto server = StartFirst();
    std::vector<std::string> received;
    server->SetHandler([&](const std::string& text) { received.push_back(text); });
    SecondInstance second(socket_, "");
    PumpUntil([&] { return second.done.load(); });
    EXPECT_TRUE(second.acknowledged) << second.problem;
    EXPECT_EQ(received, std::vector<std::string>{""});
}

TEST_F(SingleInstanceTest, TextsThatArriveBeforeTheHandlerIsSetWaitForIt) {
    auto server = StartFirst();
    SecondInstance second(socket_, " /early.mp3");
    PumpUntil([] { return false; });
    EXPECT_FALSE(second.done);
    std::vector<std::string> received;
    server->SetHandler([&](const std::string& text) { received.push_back(text); });
    PumpUntil([&] { return second.done.load(); });
    EXPECT_TRUE(second.acknowledged) << second.problem;
    EXPECT_EQ(received, std::vector<std::string>{" /early.mp3"});
}

TEST_F(SingleInstanceTest, AStaleSocketFileIsTakenOverAndTheServerRemovesItsFileAtTheEnd) {
    {
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket_.c_str());
        ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(stale);
    }
    ASSERT_TRUE(fs::exists(socket_));
    auto server = StartFirst();
    std::vector<std::string> received;
    server->SetHandler([&](const std::string& text) { received.push_back(text); });
    {
        SecondInstance second(socket_, " x");
        PumpUntil([&] { return second.done.load(); });
        EXPECT_TRUE(second.acknowledged) << second.problem;
    }
    server.reset();
    EXPECT_FALSE(fs::exists(socket_));
    InstanceProbe again(socket_);
    EXPECT_FALSE(again.AnotherInstanceRuns());
}

TEST_F(SingleInstanceTest, AnOversizedTextIsDroppedWithoutReachingTheHandler) {
    auto server = StartFirst();
    int calls = 0;
    server->SetHandler([&](const std::string&) { ++calls; });
    std::atomic<bool> closed = false;
    std::thread sender([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket_.c_str());
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        const std::uint32_t size = kMaxForwardedBytes + 1;
        const unsigned char header[4] = {
            static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
            static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
        ::send(fd, header, sizeof header, MSG_NOSIGNAL);
        char answer;
        closed = ::recv(fd, &answer, 1, 0) <= 0;
        ::close(fd);
    });
    PumpUntil([&] { return closed.load(); });
    sender.join();
    EXPECT_TRUE(closed);
    EXPECT_EQ(calls, 0);
}

TEST_F(SingleInstanceTest, AStalledSenderIsDroppedAndDoesNotHoldUpOthers) {
    InstanceProbe probe(socket_);
    InstanceServer server(probe.TakeListeningSocket(), socket_, 200);
    std::vector<std::string> received;
    server.SetHandler([&](const std::string& text) { received.push_back(text); });
    std::atomic<bool> dropped = false;
    std::thread staller([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket_.c_str());
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        const char partial[] = {9, 0, 0, 0, 'x'}; // promises 9 bytes, sends 1
        ::send(fd, partial, sizeof partial, MSG_NOSIGNAL);
        const timeval patience{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        char answer;
        const ssize_t n = ::recv(fd, &answer, 1, 0);
        dropped = n == 0 || (n < 0 && errno == ECONNRESET);
        ::close(fd);
    });
    {
        SecondInstance second(socket_, " /later.mp3");
        PumpUntil([&] { return second.done.load(); });
        EXPECT_TRUE(second.acknowledged) << second.problem;
    }
    PumpUntil([&] { return dropped.load(); });
    staller.join();
    EXPECT_TRUE(dropped);
    EXPECT_EQ(received, std::vector<std::string>{" /later.mp3"});
}

TEST_F(SingleInstanceTest, APeerOfAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    fs::permissions(folder_, fs::perms::all);
    auto server = StartFirst();
    ::chmod(socket_.c_str(), 0777);
    int calls = 0;
    server->SetHandler([&](const std::string&) { ++calls; });
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        // The client refuses a first instance of another user too, so talk to it directly.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket_.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(4);
        const char message[] = {1, 0, 0, 0, 'x'};
        ::send(fd, message, sizeof message, MSG_NOSIGNAL);
        char answer;
        ::_exit(::recv(fd, &answer, 1, 0) <= 0 ? 0 : 5);
    }
    int status = 0;
    PumpUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no setuid, 4: no connect, 5: got an answer";
    EXPECT_EQ(calls, 0);
}

TEST(InstanceSocketPath, LiesInTheRuntimeFolderOrInAPrivateFolderUnderTmp) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string restore = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", "/tmp", 1);
    EXPECT_EQ(InstanceSocketPath(), "/tmp/quib-player.socket");
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string fallback = InstanceSocketPath();
    const fs::path folder = fs::path(fallback).parent_path();
    EXPECT_EQ(folder, "/tmp/quib-" + std::to_string(::geteuid()));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
}

} // namespace
} // namespace quib
