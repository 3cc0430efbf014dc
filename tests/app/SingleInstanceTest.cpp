/*
 * Exercises how a second start of the player finds the first one over a Unix socket, hands its
 * command line over and waits for the answer. An InstanceProbe built on the socket path either
 * finds a running instance or holds a listening socket, which an InstanceServer then serves. The
 * server's handler runs from the UI thread's events, so a test has to pump messages while a sender
 * waits on a thread of its own. Not pumping stands for a stopped instance. The fixture's folder
 * holds the socket and its lock file and goes away with the test.
 */
#include "app/SingleInstance.h"

#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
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
    // ForwardedPath takes off one leading space and keeps the others. Two empty arguments become
    // two spaces, of which one is left; a path that the shell split at its space, "C:\\My" and
    // "Music\\x.mp3", comes back whole.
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
    // Only the first argument gets the folder, because the receiver joins them all into one path:
    // "My" and "Music/x.mp3" end up as "/home/u/My Music/x.mp3". A folder before the second would
    // break that path in the middle.
    EXPECT_EQ(ArgumentsToForward({"My", "Music/x.mp3"}, "/home/u"),
              (Args{"/home/u/My", "Music/x.mp3"}));
    EXPECT_EQ(ArgumentsToForward({"/abs.mp3", "b"}, "/home/u/"), (Args{"/abs.mp3", "b"}));
    // An empty first argument stays empty rather than turning into the folder itself.
    EXPECT_EQ(ArgumentsToForward({"", "b"}, "/home/u"), (Args{"", "b"}));
}

TEST(PeerIsUser, TellsThePeersUserAndRefusesWhatIsNoSocket) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends of the pair belong to this process, so the peer's user is its own effective user,
    // and the next higher number must not match.
    EXPECT_TRUE(PeerIsUser(pair[0], ::geteuid()));
    EXPECT_FALSE(PeerIsUser(pair[0], ::geteuid() + 1));
    ::close(pair[0]);
    ::close(pair[1]);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // A pipe has no peer whose user could be asked for; that has to count as a refusal, not as a
    // match.
    EXPECT_FALSE(PeerIsUser(pipeFds[0], ::geteuid()));
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. What an earlier process with the same id left behind is removed first.
        folder_ = fs::temp_directory_path() / ("quib-instance-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Owner-only access matters to the runtime folder test, where this folder is the one value
        // of XDG_RUNTIME_DIR that must be accepted.
        fs::permissions(folder_, fs::perms::owner_all);
        socket_ = (folder_ / "quib-player.socket").string();
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs the UI thread's events until `done` or two seconds have passed.
    static void PumpUntil(const std::function<bool()>& done) {
        // Running out of time is not reported, so callers check their condition again afterwards.
        // With a condition that stays false this is simply two seconds of pumping.
        const auto end = std::chrono::steady_clock::now() + 2s;
        while (!done() && std::chrono::steady_clock::now() < end) {
            ui::Application::Current()->ProcessMessages();
            std::this_thread::sleep_for(1ms);
        }
    }

    // Becomes the first instance: the probe must find nobody, and its listening socket moves into
    // the server, which goes on using it after the probe has ended with this function.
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
    SecondInstance(const std::string& socket, std::string text, int timeoutMs = 5000) {
        // The thread starts in the constructor's body, when the members declared after it are
        // initialised already. The probe is built on the thread as well, because its constructor
        // can block for up to timeoutMs and then throws InstanceTimeout, which must not leave the
        // thread function.
        thread = std::thread([this, socket, text, timeoutMs] {
            try {
                probe = std::make_unique<InstanceProbe>(socket, timeoutMs);
                foundFirst = probe->AnotherInstanceRuns();
                std::string why;
                acknowledged = probe->Forward(text, why);
                problem = why;
            } catch (const InstanceTimeout& e) {
                problem = e.what();
            }
            // Set last, since `probe` and `problem` are not atomic: a test may read them once it
            // has seen `done` or has joined the thread.
            done = true;
        });
    }
    // Joining here keeps the members alive as long as the thread uses them, and destroying a
    // std::thread that is still joinable would end the program.
    ~SecondInstance() { Join(); }
    void Join() {
        if (thread.joinable())
            thread.join();
    }

    std::thread thread;
    std::unique_ptr<InstanceProbe> probe;
    std::atomic<bool> foundFirst = false;
    std::atomic<bool> acknowledged = false;
    std::atomic<bool> done = false;
    std::string problem;
};

// A client that talks to the socket directly, as a hostile or broken sender would.
os::UniqueFd ConnectRaw(const std::string& socket, int flags = 0) {
    os::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | flags, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.c_str());
    // A failed connect is reported as a closed descriptor, which callers check with IsOpen. With
    // SOCK_NONBLOCK a full listen queue fails at once instead of blocking.
    if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        fd.Reset();
    return fd;
}

// Runs `work` on a thread of its own. When it has not ended after `limit`, `release` lets it
// go and the answer is false, so that a test fails where it would otherwise hang.
bool EndsWithin(std::chrono::milliseconds limit, const std::function<void()>& work,
                const std::function<void()>& release) {
    // The future from std::async waits for its thread when it is destroyed, so this function
    // cannot return before `work` has ended. That is why `release` has to unblock whatever `work`
    // may be stuck in.
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(limit) == std::future_status::ready)
        return true;
    release();
    done.wait();
    return false;
}

TEST_F(SingleInstanceTest, TheSecondInstanceGetsItsAnswerOnlyAfterTheFirstHasHandledTheText) {
    auto server = StartFirst();
    std::vector<std::string> received;
    std::atomic<bool> handlerFinished = false;
    bool answeredWhileHandling = false;
    // Optional, so that the handler can refer to the sender although it is set before the sender
    // exists. No text can arrive before the emplace below, so the handler does not meet an empty
    // value.
    std::optional<SecondInstance> second;
    server->SetHandler([&](const std::string& text) {
        received.push_back(text);
        // The handler lets messages run (as a volume ramp does); the sender keeps waiting.
        const auto end = std::chrono::steady_clock::now() + 100ms;
        while (std::chrono::steady_clock::now() < end) {
            ui::Application::Current()->ProcessMessages();
            // Would turn true if the server answered on receipt instead of after the handler's
            // return. The 100 ms of pumping give such an early answer time to reach the sender.
            answeredWhileHandling |= second->done.load();
        }
        // Separates a handler that ran to its end from one that was merely entered.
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
    // A start without arguments forwards an empty text, as ForwardedText gives "" for an empty
    // list. It still has to arrive as one call with "" and be acknowledged.
    SecondInstance second(socket_, "");
    PumpUntil([&] { return second.done.load(); });
    EXPECT_TRUE(second.acknowledged) << second.problem;
    EXPECT_EQ(received, std::vector<std::string>{""});
}

TEST_F(SingleInstanceTest, TextsThatArriveBeforeTheHandlerIsSetWaitForIt) {
    auto server = StartFirst();
    SecondInstance second(socket_, " /early.mp3");
    // Pumps for the whole two seconds, in which the text would be answered if the server did not
    // hold it back. The sender's own limit is 5000 ms, so it is still waiting afterwards.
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
        // Binding creates the socket file and closing the descriptor leaves it behind, which is
        // the state a killed instance leaves: a file that nobody listens on.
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
    // With the file gone, the next start finds nobody and may become the first instance again.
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
        // One byte more than is allowed. The length goes ahead in four bytes, lowest first, and no
        // text follows here, so the server has to refuse on the length alone.
        const std::uint32_t size = kMaxForwardedBytes + 1;
        const unsigned char header[4] = {
            static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
            static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
        ::send(fd, header, sizeof header, MSG_NOSIGNAL);
        char answer;
        // End of stream or an error counts as closed, while a received byte would be an answer.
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
    // The limit of 200 ms makes the server drop the stalled sender well within the two seconds
    // that PumpUntil allows.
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
        // The sender's own limit of five seconds is far longer than the server's 200 ms, so the
        // end of the recv below normally comes from the server.
        const timeval patience{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        char answer;
        const ssize_t n = ::recv(fd, &answer, 1, 0);
        // Closing a socket that still has unread data resets the connection, so ECONNRESET means
        // dropped as well. Running into the five-second limit gives another error and leaves
        // `dropped` false.
        dropped = n == 0 || (n < 0 && errno == ECONNRESET);
        ::close(fd);
    });
    {
        // Does not wait for the stalled connection to be dropped, so the server may have both open
        // at once.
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
    // The other user must be able to enter the folder and write to the socket file in order to
    // connect. Otherwise the child would end with status 4 and the check of its user would not be
    // reached.
    fs::permissions(folder_, fs::perms::all);
    auto server = StartFirst();
    ::chmod(socket_.c_str(), 0777);
    int calls = 0;
    server->SetHandler([&](const std::string&) { ++calls; });
    const pid_t child = ::fork();
    // The child leaves through _exit on each path, so it neither carries on with the tests in a
    // second process nor runs the exit handlers copied from the parent.
    if (child == 0) {
        // The group has to change first: once setuid has given up root, setgid would be refused.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        // The client refuses a first instance of another user too, so talk to it directly.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket_.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(4);
        // A complete text of one byte, length 1 and then 'x', so that nothing but the sender's
        // user gives the server a reason to refuse it.
        const char message[] = {1, 0, 0, 0, 'x'};
        ::send(fd, message, sizeof message, MSG_NOSIGNAL);
        char answer;
        ::_exit(::recv(fd, &answer, 1, 0) <= 0 ? 0 : 5);
    }
    int status = 0;
    // Polled with WNOHANG because the server needs this thread's events to deal with the child,
    // and a blocking wait would stop them.
    PumpUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no setuid, 4: no connect, 5: got an answer";
    EXPECT_EQ(calls, 0);
}

TEST_F(SingleInstanceTest, TheSocketLiesInTheRuntimeFolderOnlyWhenThatIsTheUsersAlone) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied, because changing the environment below may invalidate the pointer that getenv
    // returned.
    const std::string restore = saved ? saved : "";
    const std::string fallback = "/tmp/quib-" + std::to_string(::geteuid()) + "/quib-player.socket";
    const fs::path others = folder_ / "others";
    fs::create_directory(others);
    fs::permissions(others, fs::perms::owner_all);
    // Only root can give a folder to another user. Without root the case uses "/" instead, which
    // belongs to somebody else already.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
    }
    const fs::path shared = folder_ / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::owner_all | fs::perms::group_all);

    struct Case {
        std::optional<std::string> runtime;
        std::string socket;
    };
    // The first row is the accepted one; in the others the folder is open to more users, has
    // another owner, is not an absolute path or is not given, and the path under /tmp is expected.
    const Case cases[] = {
        {folder_.string(), socket_},
        {"/tmp", fallback},                       // others may write there
        {shared.string(), fallback},              // so may the group
        {root ? others.string() : "/", fallback}, // another user's
        {"relative", fallback},
        {std::nullopt, fallback},
    };
    for (const Case& c : cases) {
        if (c.runtime)
            ::setenv("XDG_RUNTIME_DIR", c.runtime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(InstanceSocketPath(), c.socket) << c.runtime.value_or("(unset)");
    }
    const fs::path folder = fs::path(fallback).parent_path();
    // The fallback folder must exist by now and be open to its owner alone. The mask leaves out
    // the special bits, such as the sticky bit, which do not matter here.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    // Nothing needs restoring when the variable was not set before, as the last case has unset it.
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
}

TEST_F(SingleInstanceTest, AStartAgainstAStoppedInstanceWithAFullListenQueueEndsAtItsDeadline) {
    InstanceProbe first(socket_);
    // A stopped instance takes no connection: its queue fills up.
    os::UniqueFd listening(first.TakeListeningSocket());
    std::vector<os::UniqueFd> queued;
    // Connections are made without blocking, so the first one that does not fit in the queue fails
    // and ends the loop. The ceiling of 1000 keeps the loop finite, and reaching it fails the
    // assertion below.
    for (int i = 0; i < 1000; ++i) {
        os::UniqueFd fd = ConnectRaw(socket_, SOCK_NONBLOCK);
        if (!fd.IsOpen())
            break;
        queued.push_back(std::move(fd));
    }
    ASSERT_LT(queued.size(), 1000u);
    // Stays like this when the constructor returns without InstanceTimeout, and the search for the
    // message below then fails and shows it.
    std::string outcome = "went on";
    // Should the probe hang, closing the listening socket makes its waiting connect fail, which
    // lets the thread end.
    const bool ended = EndsWithin(
        5s,
        [&] {
            try {
                InstanceProbe late(socket_, 300);
            } catch (const InstanceTimeout& e) {
                outcome = e.what();
            }
        },
        [&] { listening.Reset(); });
    EXPECT_TRUE(ended) << "blocked beyond its deadline";
    EXPECT_NE(outcome.find("took no connection for 300 ms"), std::string::npos) << outcome;
}

TEST_F(SingleInstanceTest, AStartWaitingForTheLockEndsAtItsDeadline) {
    // A flock lock belongs to the open file description, not to the process. This descriptor
    // therefore keeps out a probe that opens the same file again, even though both are in one
    // process.
    os::UniqueFd held(::open((socket_ + ".lock").c_str(), O_RDWR | O_CREAT, 0600));
    ASSERT_EQ(::flock(held.Get(), LOCK_EX), 0);
    std::string outcome = "went on";
    const bool ended = EndsWithin(
        5s,
        [&] {
            try {
                InstanceProbe late(socket_, 300);
            } catch (const InstanceTimeout& e) {
                outcome = e.what();
            }
        },
        [&] { ::flock(held.Get(), LOCK_UN); });
    EXPECT_TRUE(ended) << "blocked beyond its deadline";
    EXPECT_NE(outcome.find("stayed taken for 300 ms"), std::string::npos) << outcome;
}

TEST_F(SingleInstanceTest, ALongCommandLineToAStoppedInstanceEndsAtTheDeadline) {
    InstanceProbe first(socket_);
    os::UniqueFd listening(first.TakeListeningSocket());
    // Starts as true so that the expectation below holds only if Forward has really returned
    // false.
    bool acknowledged = true;
    std::string problem;
    const bool ended = EndsWithin(
        5s,
        [&] {
            // Unlike with the full queue, the connection itself succeeds here, since the kernel
            // queues it without an accept. It is the sending that gets stuck and has to observe
            // the 300 ms.
            InstanceProbe second(socket_, 300);
            // More than the socket buffers hold while nobody reads.
            acknowledged = second.Forward(" " + std::string(kMaxForwardedBytes - 1, 'x'), problem);
        },
        [&] { listening.Reset(); });
    EXPECT_TRUE(ended) << "blocked beyond its deadline";
    EXPECT_FALSE(acknowledged);
    EXPECT_NE(problem.find("within 300 ms"), std::string::npos) << problem;
}

TEST_F(SingleInstanceTest, AHandOverItsSenderGaveUpOnIsNotCarriedOutWhenTheFirstResumes) {
    auto server = StartFirst();
    std::vector<std::string> received;
    server->SetHandler([&](const std::string& text) { received.push_back(text); });
    // The first instance is stopped: nothing runs its events while the sender waits.
    {
        SecondInstance impatient(socket_, " /given-up.mp3", 300);
        // Joined rather than awaited with PumpUntil, which would run the server's events and so
        // let it answer.
        impatient.Join();
        EXPECT_FALSE(impatient.acknowledged);
        EXPECT_NE(impatient.problem.find("did not answer"), std::string::npos) << impatient.problem;
    }
    // The text was sent before the sender gave up and may still be waiting in the socket. A late
    // hand-over would end this pump early; otherwise it runs its full two seconds.
    PumpUntil([&] { return !received.empty(); });
    EXPECT_TRUE(received.empty());
    SecondInstance later(socket_, " /later.mp3");
    PumpUntil([&] { return later.done.load(); });
    EXPECT_TRUE(later.acknowledged) << later.problem;
    EXPECT_EQ(received, std::vector<std::string>{" /later.mp3"});
}

TEST_F(SingleInstanceTest, DestroyingTheServerWithConnectionsOpenClosesThemUnanswered) {
    auto server = StartFirst();
    // One sender has sent a byte, one a whole text that waits for the handler, one nothing.
    std::vector<os::UniqueFd> clients;
    // A lone 5 is the first of the four length bytes, so that connection stops within its header.
    // The second has nothing missing but cannot be answered, as no handler is set.
    for (const std::string& bytes :
         {std::string("\x05"), EncodeForwardedText(" /a.mp3"), std::string()}) {
        clients.push_back(ConnectRaw(socket_));
        ASSERT_TRUE(clients.back().IsOpen());
        ASSERT_EQ(::send(clients.back().Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Gives the server time to accept the connections and read what has come, so that its
    // destructor meets them in three different states.
    const auto end = std::chrono::steady_clock::now() + 200ms;
    PumpUntil([&] { return std::chrono::steady_clock::now() >= end; });
    server.reset();
    for (const os::UniqueFd& client : clients) {
        const timeval patience{2, 0};
        ::setsockopt(client.Get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        char answer;
        const ssize_t n = ::recv(client.Get(), &answer, 1, 0);
        // A received byte would tell the sender that its text had been handled, which is untrue
        // for all three.
        EXPECT_TRUE(n == 0 || (n < 0 && errno == ECONNRESET)) << n;
    }
    EXPECT_FALSE(fs::exists(socket_));
}

TEST_F(SingleInstanceTest, AWaitingStartEndsWhileTheFirstIsStuckAndTakesItsPlaceWhenItHasGone) {
    // The first instance runs its events (as inside a message box) but has no handler yet.
    auto server = StartFirst();
    {
        SecondInstance waiting(socket_, " /stuck.mp3", 300);
        PumpUntil([&] { return waiting.done.load(); });
        EXPECT_TRUE(waiting.done);
        EXPECT_FALSE(waiting.acknowledged);
        ASSERT_TRUE(waiting.probe);
        // Giving up is not the same as finding nobody: the probe still reports the other instance,
        // so this start must not take its place.
        EXPECT_TRUE(waiting.probe->AnotherInstanceRuns());
        EXPECT_NE(waiting.problem.find("did not answer within 300 ms"), std::string::npos)
            << waiting.problem;
    }
    // The default limit of 5000 ms outlasts the 200 ms of pumping, so this sender is still waiting
    // when the server goes away.
    SecondInstance waiting(socket_, " /mine.mp3");
    const auto end = std::chrono::steady_clock::now() + 200ms;
    PumpUntil([&] { return std::chrono::steady_clock::now() >= end; });
    // The first goes away without answering.
    server.reset();
    waiting.Join();
    EXPECT_FALSE(waiting.acknowledged);
    ASSERT_TRUE(waiting.probe) << waiting.problem;
    // When the first instance goes without an answer, the waiting start takes over: no
    // acknowledgement, no problem text, and a probe that now has a listening socket to give.
    EXPECT_FALSE(waiting.probe->AnotherInstanceRuns());
    EXPECT_EQ(waiting.problem, "");
    // It is the first instance now: later starts hand over to it.
    InstanceServer taken(waiting.probe->TakeListeningSocket(), socket_);
    std::vector<std::string> received;
    taken.SetHandler([&](const std::string& text) { received.push_back(text); });
    SecondInstance third(socket_, " /third.mp3");
    PumpUntil([&] { return third.done.load(); });
    EXPECT_TRUE(third.foundFirst);
    EXPECT_TRUE(third.acknowledged) << third.problem;
    EXPECT_EQ(received, std::vector<std::string>{" /third.mp3"});
}

} // namespace
} // namespace quib
