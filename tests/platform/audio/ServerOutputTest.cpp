// The default output against sound servers that misbehave: one that takes the
// connection and never answers, and a private PulseAudio daemon killed while a
// stream plays and started again.
#include "platform/audio/quibaudio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kMedia = std::string(QUIB_BINARY_DIR) + "/test-media/";

// A private runtime folder (the server's socket, the client's cookie) for one test.
class PrivateRuntime {
public:
    PrivateRuntime() {
        std::string pattern = (fs::temp_directory_path() / "quib-server-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        fs::create_directories(dir_ + "/run");
        fs::permissions(dir_ + "/run", fs::perms::owner_all);
        setenv("HOME", dir_.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (dir_ + "/run").c_str(), 1);
        setenv("PULSE_RUNTIME_PATH", (dir_ + "/run/pulse").c_str(), 1);
        unsetenv("PULSE_SERVER");
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    ~PrivateRuntime() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    const std::string& Dir() const { return dir_; }

private:
    std::string dir_;
};

// A PulseAudio daemon with one null sink; stopped by its process id.
class PrivateDaemon {
public:
    bool Start() {
        const char* argv[] = {"pulseaudio",
                              "--daemonize=no",
                              "--exit-idle-time=-1",
                              "-n",
                              "-F",
                              "/dev/null",
                              "--load=module-native-protocol-unix",
                              "--load=module-null-sink sink_name=nullsink",
                              "--load=module-always-sink",
                              nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int failed =
            posix_spawnp(&pid_, "pulseaudio", &quiet, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (failed != 0) {
            pid_ = 0;
            return false;
        }
        for (int i = 0; i < 100; ++i) {
            if (std::system("pactl info >/dev/null 2>&1") == 0)
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    void Pause() { kill(pid_, SIGSTOP); }
    void Resume() { kill(pid_, SIGCONT); }
    void Kill() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    ~PrivateDaemon() { Kill(); }

private:
    pid_t pid_ = 0;
};

bool HaveTools() {
    return std::system("command -v pulseaudio >/dev/null && command -v pactl >/dev/null") == 0;
}

// The index of the server's first playback stream, -1 without one.
int StreamIndex() {
    FILE* list = popen("pactl list short sink-inputs 2>/dev/null", "r");
    if (!list)
        return -1;
    int index = -1;
    if (std::fscanf(list, "%d", &index) != 1)
        index = -1;
    pclose(list);
    return index;
}

bool ServerHasOurStream() {
    return StreamIndex() >= 0;
}

// Waits up to `seconds` for the end syncs counted in `ends` to reach `count`.
bool WaitForEnds(const std::atomic<int>& ends, int count, int seconds) {
    for (int i = 0; i < seconds * 10 && ends < count; ++i)
        std::this_thread::sleep_for(100ms);
    return ends >= count;
}

TEST(ServerOutput, AServerThatTakesTheConnectionButNeverAnswersFailsTheStartWithAReason) {
    PrivateRuntime runtime;
    const std::string path = runtime.Dir() + "/silent-server";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(listener, 4), 0); // connections queue up, nothing is ever read
    setenv("PULSE_SERVER", ("unix:" + path).c_str(), 1);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(BASS_Init(QUIB_DEVICE_DEFAULT, 44100, 0, nullptr, nullptr));
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_NE(std::string(QuibAudio_LastError()).find("did not answer"), std::string::npos)
        << QuibAudio_LastError();
    // The start gives up at its own deadline instead of waiting for the server.
    EXPECT_LT(waited, 20s);
    BASS_Free();
    close(listener);
    unsetenv("PULSE_SERVER");
}

std::atomic<int> endsHeard{0};

void CountEnd(QuibSyncHandle, QuibHandle, uint32_t, void*) {
    ++endsHeard;
}

TEST(ServerOutput, WhenTheServerGoesAwayStreamsPlayOnToTheirEndAndTheOutputComesBackWithIt) {
    if (!HaveTools())
        GTEST_SKIP() << "needs pulseaudio and pactl";
    PrivateRuntime runtime;
    PrivateDaemon daemon;
    ASSERT_TRUE(daemon.Start());
    ASSERT_TRUE(BASS_Init(QUIB_DEVICE_DEFAULT, 44100, 0, nullptr, nullptr))
        << QuibAudio_LastError();
    const QuibHandle h = BASS_StreamCreateFile(0, (kMedia + "tone-440-2s.wav").c_str(), 0, 0, 0);
    ASSERT_NE(h, 0u) << QuibAudio_LastError();
    ASSERT_NE(BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, &CountEnd, nullptr), 0u);
    ASSERT_TRUE(BASS_ChannelPlay(h, 0));
    std::this_thread::sleep_for(300ms);
    daemon.Kill();

    // Without the server the stream still ends in about real time, its end sync runs and
    // its position is its length: a player moves on to the next track.
    EXPECT_TRUE(WaitForEnds(endsHeard, 1, 10));
    EXPECT_EQ(BASS_ChannelIsActive(h), uint32_t(QUIB_ACTIVE_STOPPED));
    EXPECT_EQ(BASS_ChannelGetPosition(h, QUIB_POS_BYTE), BASS_ChannelGetLength(h, QUIB_POS_BYTE));

    // Once a server is back the output plays to it again, without a new BASS_Init.
    ASSERT_TRUE(daemon.Start());
    bool back = false;
    for (int i = 0; i < 60 && !back; ++i) {
        std::this_thread::sleep_for(100ms);
        back = ServerHasOurStream();
    }
    EXPECT_TRUE(back);
    ASSERT_TRUE(BASS_ChannelPlay(h, 1));
    EXPECT_TRUE(WaitForEnds(endsHeard, 2, 10));
    BASS_StreamFree(h);
    BASS_Free();
}

std::atomic<int> endsAfterStop{0};

void CountEndAfterStop(QuibSyncHandle, QuibHandle, uint32_t, void*) {
    ++endsAfterStop;
}

TEST(ServerOutput, AServerThatStopsTakingSoundCountsAsGoneAndIsTakenBackWhenItGoesOn) {
    if (!HaveTools())
        GTEST_SKIP() << "needs pulseaudio and pactl";
    PrivateRuntime runtime;
    PrivateDaemon daemon;
    ASSERT_TRUE(daemon.Start());
    ASSERT_TRUE(BASS_Init(QUIB_DEVICE_DEFAULT, 44100, 0, nullptr, nullptr))
        << QuibAudio_LastError();
    int before = -1;
    for (int i = 0; i < 30 && before < 0; ++i) {
        std::this_thread::sleep_for(100ms);
        before = StreamIndex();
    }
    ASSERT_GE(before, 0);
    const QuibHandle h = BASS_StreamCreateFile(0, (kMedia + "tone-440-2s.wav").c_str(), 0, 0, 0);
    ASSERT_NE(h, 0u) << QuibAudio_LastError();
    ASSERT_NE(BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, &CountEndAfterStop, nullptr), 0u);
    ASSERT_TRUE(BASS_ChannelPlay(h, 0));
    std::this_thread::sleep_for(300ms);
    daemon.Pause(); // the connection stays open, nothing is answered

    EXPECT_TRUE(WaitForEnds(endsAfterStop, 1, 10));
    EXPECT_EQ(BASS_ChannelGetPosition(h, QUIB_POS_BYTE), BASS_ChannelGetLength(h, QUIB_POS_BYTE));

    daemon.Resume();
    int after = -1;
    for (int i = 0; i < 100 && (after < 0 || after == before); ++i) {
        std::this_thread::sleep_for(100ms);
        after = StreamIndex();
    }
    EXPECT_GE(after, 0);
    EXPECT_NE(after, before); // a new stream: the output connected again
    BASS_StreamFree(h);
    BASS_Free();
}

} // namespace
