/*
 * Checks how PlayerEngine swaps, fades, pauses and ends streams, with sound played on a null
 * device whose clock moves only when a test renders frames. A global environment creates the media
 * and starts the device, and the fixture then gives each test a new engine wired to a hand-driven
 * timer and a host that records what it is told. Tests start streams with PlayFile, step the fade
 * by calling the timer's handler, and read the result from the stream handles, the engine's
 * FadeChannel and FadeLevel, and the host's fields. The device and its master volume are shared by
 * the whole process, so the fixture frees its streams and restores the volume after each test.
 */
#include "playback/PlayerEngine.h"

#include "platform/audio/quibaudio_null.h"
#include "tests/platform/audio/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace quib;

namespace {

namespace fs = std::filesystem;

const fs::path kMedia = fs::path(QUIB_BINARY_DIR) / "test-media" / "playback";

// Test processes run in parallel: every fixture is written under a private name and
// renamed into place, so no process ever reads a half-written file.
fs::path PrivateName(const fs::path& out) {
    // The process id goes between stem and extension, so tone.wma in process 123 becomes
    // tone.123.wma. Keeping the extension matters because ffmpeg picks the container from it, and
    // staying in the same directory keeps the later rename within one file system.
    return out.parent_path() /
           (out.stem().string() + "." + std::to_string(getpid()) + out.extension().string());
}

// Short tones made once per run with the ffmpeg tool.
void MakeTone(const std::string& name, double seconds, const std::string& codecArgs) {
    const fs::path out = kMedia / name;
    // A finished file is reused, even from an earlier run, so a change to the duration or codec
    // arguments takes effect only once the old file has been deleted.
    if (fs::exists(out))
        return;
    const fs::path scratch = PrivateName(out);
    const std::string command =
        "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=" +
        std::to_string(seconds) + " -ac 2 " + codecArgs + " '" + scratch.string() + "'";
    // ASSERT macros return from the enclosing function, so this helper has to stay void. The
    // command is streamed so that a failure shows which ffmpeg call went wrong.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    fs::rename(scratch, out);
}

void CopyFixture(const std::string& from, const std::string& to) {
    const fs::path scratch = PrivateName(kMedia / to);
    fs::copy_file(kMedia / from, scratch, fs::copy_options::overwrite_existing);
    fs::rename(scratch, kMedia / to);
}

class AudioEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        fs::create_directories(kMedia);
        MakeTone("a.wav", 2, "");
        MakeTone("b.wav", 2, "");
        MakeTone("c.wav", 2, "");
        // At 44100 Hz this is about 2205 frames, short enough for a test to render past its end in
        // one call.
        MakeTone("short.wav", 0.05, "");
        MakeTone("tone.wma", 1, "-c:a wmav2");
        MakeTone("tone.aac", 1, "-c:a aac -f adts");
        MakeTone("tone.mp4", 1, "-c:a aac");
        MakeTone("tone.m4a", 1, "-c:a aac");
        // The bytes are those of tone.wma and just the case of the extension differs, so a
        // different result for the two can come only from how the name is matched.
        CopyFixture("tone.wma", "caps.WMA");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the rename. Both PrivateName calls give the same path because the
        // process id does not change.
        std::ofstream(PrivateName(kMedia / "garbage.mp3")) << "this is not audio at all";
        fs::rename(PrivateName(kMedia / "garbage.mp3"), kMedia / "garbage.mp3");
        ASSERT_TRUE(BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr));
        // Streams only move when a test renders frames.
        ASSERT_TRUE(QuibNull_SetManualClock(1));
    }
    void TearDown() override { BASS_Free(); }
};

// Registering during static initialisation makes SetUp run before the first test. GoogleTest takes
// ownership of the object and deletes it, so it must not be deleted here.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AudioEnvironment);

// Stores what the engine sets and has no clock of its own: a tick happens when a test calls
// handler. The call works whatever enabled says, so loops that imitate a real timer must check
// enabled themselves.
class ManualTimer : public IntervalTimer {
public:
    void SetInterval(int ms) override { interval = ms; }
    void SetEnabled(bool on) override { enabled = on; }
    bool Enabled() const override { return enabled; }
    void SetHandler(std::function<void()> h) override { handler = std::move(h); }

    int interval = 0;
    bool enabled = false;
    std::function<void()> handler;
};

struct RecordingHost : PlayerHost {
    void SetSeekBarMax(std::uint32_t max) override { seekMax = max; }
    std::string CurrentNowPlayingText() override { return nowPlaying; }
    void SetInfoBar(int p, const std::string& t, int p2) override {
        position = p;
        text = t;
        position2 = p2;
        ++infoBarUpdates;
    }
    void RepaintCurrentList() override { ++repaints; }
    // Calls the hook from inside the engine's volume ramp, which lets a test sample the stream's
    // volume at each step while PlayPause is still running.
    void ProcessMessages() override {
        ++pumps;
        if (onPump)
            onPump();
    }
    void PostTrackEnd(QuibHandle channel) override {
        lastEnded = channel;
        ++trackEnds;
    }
    // Returning at once lets a ramp of a hundred steps finish without real waiting.
    void WaitRampStep() override {}

    std::uint32_t seekMax = 0;
    std::string nowPlaying = "Artist - Title";
    std::string text;
    // position starts at -1 because the engine reports 0 for a new stream; an initial 0 would hide
    // a missing SetInfoBar call.
    int position = -1, position2 = 0, infoBarUpdates = 0, repaints = 0, pumps = 0;
    // Atomic, like lastEnded, so that an end posted from another thread can be read by the test
    // without a data race.
    std::atomic<int> trackEnds = 0;
    std::atomic<QuibHandle> lastEnded = 0;
    std::function<void()> onPump;
};

// Returns -1 when the attribute cannot be read, as for a freed handle. No real volume is negative,
// so callers can tell a freed stream from a silent one.
float VolumeOf(QuibHandle h) {
    float v = -1;
    return BASS_ChannelGetAttribute(h, QUIB_ATTRIB_VOL, &v) ? v : -1;
}

bool IsOpen(QuibHandle h) {
    return BASS_ChannelGetLength(h, QUIB_POS_BYTE) != QUIB_BYTES_ERROR;
}

class PlayerEngineTest : public ::testing::Test {
protected:
    PlayerEngineTest() {
        auto t = std::make_unique<ManualTimer>();
        // The raw pointer is taken before ownership moves into the engine, and it is valid only as
        // long as the engine keeps the timer.
        timer = t.get();
        engine = std::make_unique<PlayerEngine>(player, host, std::move(t));
    }
    // Frees both the current and the fading stream, since the device outlives the test and
    // leftovers would go on sounding in later ones. The master volume is reset because the pause
    // test lowers it for the whole process.
    ~PlayerEngineTest() override {
        for (QuibHandle h : {player.Channel, engine->FadeChannel})
            if (h)
                BASS_StreamFree(h);
        BASS_SetVolume(1);
    }

    static std::string Media(const std::string& name) { return (kMedia / name).string(); }

    // Ticks the fade timer until it stops, recording the fading stream's volume after each tick.
    std::vector<int> RunFade() {
        std::vector<int> percents;
        // The limit of 200 ticks ends the loop if the engine never disables its timer; a full fade
        // needs 49, so a runaway fade shows up as a wrong size instead of a hang.
        while (timer->enabled && percents.size() < 200) {
            // The handle is read before the tick because the last tick frees the stream and clears
            // FadeChannel. Asking for the volume of the old handle then gives -1, recorded as
            // -100.
            const QuibHandle fading = engine->FadeChannel;
            timer->handler();
            percents.push_back(static_cast<int>(std::lround(VolumeOf(fading) * 100)));
        }
        return percents;
    }

    PlayerChannel player;
    RecordingHost host;
    ManualTimer* timer = nullptr;
    // Declared last and so destroyed first, while the player and host it was given by reference
    // still exist.
    std::unique_ptr<PlayerEngine> engine;
};

} // namespace

TEST_F(PlayerEngineTest, FadeTimerIsCreatedDisabledAt20Ms) {
    EXPECT_EQ(timer->interval, 20);
    EXPECT_FALSE(timer->enabled);
}

TEST_F(PlayerEngineTest, NewStreamPlaysAndShowsItsLine) {
    host.nowPlaying = "Кино - Группа крови";
    ASSERT_TRUE(engine->PlayFile(Media("a.wav")));
    EXPECT_NE(player.Channel, 0u);
    EXPECT_EQ(BASS_ChannelIsActive(player.Channel), QUIB_ACTIVE_PLAYING);
    EXPECT_EQ(host.seekMax, BASS_ChannelGetLength(player.Channel, QUIB_POS_BYTE));
    EXPECT_EQ(host.position, 0);
    EXPECT_EQ(host.text, host.nowPlaying);
    // The Cyrillic text has 19 characters but 34 bytes in UTF-8, so counting bytes would give -278
    // instead of the expected -173.
    EXPECT_EQ(host.position2, -(7 * 19 + 40)); // 19 characters, not bytes
    EXPECT_EQ(host.repaints, 1);
    EXPECT_FALSE(timer->enabled);
}

TEST_F(PlayerEngineTest, PreviousStreamFadesOutOver49Ticks) {
    ASSERT_TRUE(engine->PlayFile(Media("a.wav")));
    const QuibHandle first = player.Channel;
    ASSERT_TRUE(engine->PlayFile(Media("b.wav")));
    EXPECT_EQ(engine->FadeChannel, first);
    // The fade starts one step of 2 below the stream's volume in percent: 100 - 2 = 98. Each tick
    // takes off 2 more, giving 96 after the first, 2 after the 48th and 0 on the 49th, when the
    // stream is freed instead of being set to silence.
    EXPECT_EQ(engine->FadeLevel, 98);
    EXPECT_TRUE(timer->enabled);
    EXPECT_EQ(BASS_ChannelIsActive(first), QUIB_ACTIVE_PLAYING);
    EXPECT_FLOAT_EQ(VolumeOf(player.Channel), 1.0f);

    const std::vector<int> percents = RunFade();
    ASSERT_EQ(percents.size(), 49u);
    EXPECT_EQ(percents.front(), 96);
    EXPECT_EQ(percents[47], 2);
    EXPECT_EQ(percents.back(), -100); // freed: no attribute to read
    EXPECT_EQ(engine->FadeChannel, 0u);
    EXPECT_FALSE(IsOpen(first));
}

TEST_F(PlayerEngineTest, HalfVolumeStreamFadesFrom48AndIsFreedOnThe24thTick) {
    ASSERT_TRUE(engine->PlayFile(Media("a.wav")));
    BASS_ChannelSetAttribute(player.Channel, QUIB_ATTRIB_VOL, 0.5f);
    ASSERT_TRUE(engine->PlayFile(Media("b.wav")));
    // The start level follows the stream's own volume: 50 - 2 = 48, and 48 / 2 gives the 24 ticks
    // expected below.
    EXPECT_EQ(engine->FadeLevel, 48);
    EXPECT_EQ(RunFade().size(), 24u);
}

TEST_F(PlayerEngineTest, SecondPlayFileCutsTheRunningFade) {
    ASSERT_TRUE(engine->PlayFile(Media("a.wav")));
    const QuibHandle first = player.Channel;
    ASSERT_TRUE(engine->PlayFile(Media("b.wav")));
    const QuibHandle second = player.Channel;
    // One tick leaves the first fade well short of its end, so the next PlayFile finds three
    // streams to deal with. There is one fade slot: the oldest stream is freed on the spot and the
    // second takes its place with a fresh level of 98.
    timer->handler();
    ASSERT_TRUE(engine->PlayFile(Media("c.wav")));
    EXPECT_FALSE(IsOpen(first));
    EXPECT_EQ(engine->FadeChannel, second);
    EXPECT_EQ(engine->FadeLevel, 98);
    EXPECT_TRUE(timer->enabled);
}

TEST_F(PlayerEngineTest, EndedStreamIsFreedAtOnceAndItsEndPosted) {
    ASSERT_TRUE(engine->PlayFile(Media("short.wav")));
    const QuibHandle ended = player.Channel;
    // One second of frames runs well past the 0.05 s tone. The wait that follows lets the end
    // notification arrive before the host's counters are read.
    QuibNull_Render(44100);
    QuibNull_WaitSyncs();
    EXPECT_EQ(host.trackEnds, 1);
    EXPECT_EQ(host.lastEnded, ended);
    // Being exactly at its end is what the next PlayFile is expected to recognise, so this is
    // asserted as a precondition. Without it, a stream that was still playing would fade and the
    // checks below would fail for another reason.
    ASSERT_EQ(BASS_ChannelGetPosition(ended, QUIB_POS_BYTE),
              BASS_ChannelGetLength(ended, QUIB_POS_BYTE));

    ASSERT_TRUE(engine->PlayFile(Media("a.wav")));
    EXPECT_FALSE(IsOpen(ended));
    EXPECT_EQ(engine->FadeChannel, 0u);
    EXPECT_FALSE(timer->enabled);
}

TEST_F(PlayerEngineTest, StreamEndingWhileItFadesPostsItsOwnEnd) {
    ASSERT_TRUE(engine->PlayFile(Media("short.wav")));
    const QuibHandle fading = player.Channel;
    ASSERT_TRUE(engine->PlayFile(Media("a.wav")));
    ASSERT_EQ(engine->FadeChannel, fading);
    // 4410 frames are 0.1 s, twice the length of the short tone. The fade timer is not ticked, so
    // the stream reaches its natural end while still in the fade slot.
    QuibNull_Render(44100 / 10);
    QuibNull_WaitSyncs();
    EXPECT_EQ(host.trackEnds, 1);
    EXPECT_EQ(host.lastEnded, fading) << "the end names the fading stream, not the current one";
}

TEST_F(PlayerEngineTest, PauseRampsDownIn101StepsAndResumeRampsToTheMasterVolume) {
    ASSERT_TRUE(engine->PlayFile(Media("a.wav")));
    std::vector<int> percents;
    host.onPump = [&] {
        percents.push_back(static_cast<int>(std::lround(VolumeOf(player.Channel) * 100)));
    };

    engine->PlayPause();
    // The ramp visits each whole percent from 100 down to 0, both ends included, hence 101 samples
    // with 50 at index 50.
    ASSERT_EQ(percents.size(), 101u);
    EXPECT_EQ(percents.front(), 100);
    EXPECT_EQ(percents[50], 50);
    EXPECT_EQ(percents.back(), 0);
    // After the ramp the channel reports stopped, not paused; code that looks for a paused state
    // would miss it.
    EXPECT_EQ(BASS_ChannelIsActive(player.Channel), QUIB_ACTIVE_STOPPED);

    percents.clear();
    // Resuming aims at the master volume and not at the volume before the pause: 0 to 80 with both
    // ends gives 81 steps.
    BASS_SetVolume(0.8f);
    engine->PlayPause();
    ASSERT_EQ(percents.size(), 81u);
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 80);
    EXPECT_EQ(BASS_ChannelIsActive(player.Channel), QUIB_ACTIVE_PLAYING);
}

TEST_F(PlayerEngineTest, PausedStreamIsRestartedSilentAndFreedOnTheFirstTick) {
    ASSERT_TRUE(engine->PlayFile(Media("a.wav")));
    const QuibHandle paused = player.Channel;
    engine->PlayPause();
    ASSERT_TRUE(engine->PlayFile(Media("b.wav")));
    EXPECT_EQ(engine->FadeChannel, paused);
    // The ramp left the volume at 0, so the start level is 0 - 2 = -2. The stream is restarted but
    // already below the end of the fade, and the first tick frees it.
    EXPECT_EQ(engine->FadeLevel, -2);
    EXPECT_EQ(BASS_ChannelIsActive(paused), QUIB_ACTIVE_PLAYING);
    EXPECT_EQ(RunFade().size(), 1u);
    EXPECT_FALSE(IsOpen(paused));
}

TEST_F(PlayerEngineTest, PlayPauseWithoutStreamDoesNothing) {
    engine->PlayPause();
    EXPECT_EQ(host.pumps, 0);
    EXPECT_EQ(player.Channel, 0u);
}

TEST_F(PlayerEngineTest, WmaAacAndMp4CutOverWithoutFadeAndLeaveTheInfoBar) {
    for (const char* name : {"tone.wma", "tone.aac", "tone.mp4"}) {
        ASSERT_TRUE(engine->PlayFile(Media("a.wav")));
        const QuibHandle previous = player.Channel;
        // Taken after a.wav has updated the bar, so the later comparison shows that the second
        // PlayFile made no SetInfoBar call, although it did set the seek bar maximum.
        const int updates = host.infoBarUpdates;
        ASSERT_TRUE(engine->PlayFile(Media(name))) << name;
        EXPECT_FALSE(IsOpen(previous)) << name;
        EXPECT_EQ(engine->FadeChannel, 0u) << name;
        EXPECT_EQ(host.infoBarUpdates, updates) << name;
        EXPECT_EQ(host.seekMax, BASS_ChannelGetLength(player.Channel, QUIB_POS_BYTE)) << name;
        BASS_StreamFree(player.Channel);
        // Clearing the handle after freeing it makes the next round start without a previous
        // stream; a stale handle would also be freed again by the fixture.
        player.Channel = 0;
    }
}

TEST_F(PlayerEngineTest, CapitalWmaAndM4aGoThroughTheCoreOpenerWithAFade) {
    for (const char* name : {"caps.WMA", "tone.m4a"}) {
        ASSERT_TRUE(engine->PlayFile(Media("a.wav")));
        ASSERT_TRUE(engine->PlayFile(Media(name))) << name;
        EXPECT_NE(engine->FadeChannel, 0u) << name;
        RunFade();
        BASS_StreamFree(player.Channel);
        player.Channel = 0;
    }
}

TEST_F(PlayerEngineTest, MissingFileChangesNothing) {
    ASSERT_TRUE(engine->PlayFile(Media("a.wav")));
    const QuibHandle current = player.Channel;
    EXPECT_FALSE(engine->PlayFile(Media("no-such-file.mp3")));
    // A directory exists on disk, yet it is refused just like a missing name. Both are rejected
    // before the current stream is touched, so nothing starts to fade.
    EXPECT_FALSE(engine->PlayFile(kMedia.string()));
    EXPECT_EQ(player.Channel, current);
    EXPECT_EQ(engine->FadeChannel, 0u);
}

TEST_F(PlayerEngineTest, UnopenableFileLeavesNoStreamWhileThePreviousFades) {
    ASSERT_TRUE(engine->PlayFile(Media("a.wav")));
    const QuibHandle previous = player.Channel;
    // This file exists, so the engine gets past the point where a missing one is refused and has
    // already handed the old stream to the fade when opening fails. Callers must expect Channel to
    // be 0 after a false result of this kind.
    EXPECT_FALSE(engine->PlayFile(Media("garbage.mp3")));
    EXPECT_EQ(player.Channel, 0u);
    EXPECT_EQ(engine->FadeChannel, previous);
    EXPECT_EQ(RunFade().size(), 49u);
}

TEST_F(PlayerEngineTest, CrossFadeLengthAndFormatsThatFadeFollowTheOptions) {
    // The tick interval is the fade length divided by 50 steps: 1000 ms gives 20 and 250 ms gives
    // 5. It stays between 1 and 200, so 20000 ms gives 200 and not 400, while 0 ms gives 1 but
    // starts no fade. WMA, AAC and MP4 fade only with fadeAllFormats set.
    const struct {
        int crossFadeMs;
        bool fadeAllFormats;
        const char* next;
        int interval;
        bool fades;
    } cases[] = {
        {1000, false, "b.wav", 20, true},     {10000, false, "b.wav", 200, true},
        {250, false, "b.wav", 5, true},       {0, false, "b.wav", 1, false},
        {1000, true, "tone.wma", 20, true},   {1000, true, "tone.mp4", 20, true},
        {1000, false, "tone.aac", 20, false}, {20000, true, "tone.aac", 200, true},
    };
    for (const auto& c : cases) {
        PlayerEngine::Options options;
        options.crossFadeMs = c.crossFadeMs;
        options.fadeAllFormats = c.fadeAllFormats;
        engine->SetOptions(options);
        ASSERT_TRUE(engine->PlayFile(Media("a.wav")));
        const QuibHandle first = player.Channel;
        ASSERT_TRUE(engine->PlayFile(Media(c.next))) << c.next;
        EXPECT_EQ(timer->interval, c.interval) << c.crossFadeMs;
        EXPECT_EQ(engine->FadeChannel == first, c.fades) << c.crossFadeMs << " " << c.next;
        EXPECT_EQ(IsOpen(first), c.fades) << c.crossFadeMs << " " << c.next;
        if (c.fades) {
            EXPECT_EQ(RunFade().size(), 49u) << "fifty steps whatever the length";
        }
        BASS_StreamFree(player.Channel);
        player.Channel = 0;
    }
}

TEST_F(PlayerEngineTest, NewStreamGetsItsOwnGainAndTheFadeStartsFromIt) {
    PlayerEngine::Options options;
    // The two factors differ from each other and from 1, so a gain left over from the previous
    // stream, or not set at all, is noticed.
    options.streamGain = [](const std::string& file) {
        return file.ends_with("a.wav") ? 0.5f : 2.0f;
    };
    engine->SetOptions(options);
    ASSERT_TRUE(engine->PlayFile(Media("a.wav")));
    const QuibHandle first = player.Channel;
    float gain = 0;
    ASSERT_TRUE(BASS_ChannelGetAttribute(first, QUIB_ATTRIB_GAIN, &gain));
    EXPECT_EQ(gain, 0.5f);
    ASSERT_TRUE(engine->PlayFile(Media("b.wav")));
    ASSERT_TRUE(BASS_ChannelGetAttribute(player.Channel, QUIB_ATTRIB_GAIN, &gain));
    EXPECT_EQ(gain, 2.0f);
    EXPECT_FLOAT_EQ(VolumeOf(player.Channel), 1.0f);
    EXPECT_EQ(engine->FadeLevel, 98) << "the fade runs on the volume, above the gain";
    RunFade();
}

TEST_F(PlayerEngineTest, AStationFadesInAndOutLikeAFile) {
    // With a proxy set in the environment, the request for the loopback address could be sent to
    // the proxy instead of the test server.
    unsetenv("http_proxy");
    unsetenv("HTTP_PROXY");
    std::ifstream in(QUIB_BINARY_DIR "/test-media/tone-440-2s-noxing.mp3", std::ios::binary);
    const std::string tone((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(tone.empty());
    quibtest::LoopbackHttpServer station(
        [&](const quibtest::HttpRequest&, quibtest::LoopbackHttpServer::Connection& c) {
            // The reply has no Content-Length, so the body has no known end and the seek bar
            // maximum stays 0. The same tone is sent over and over until Send fails, for instance
            // because the player has closed the connection.
            if (c.Send("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n"))
                while (c.Send(tone)) {
                }
        });
    ASSERT_TRUE(engine->PlayFile(Media("a.wav")));
    const QuibHandle file = player.Channel;
    ASSERT_TRUE(engine->PlayFile(station.Url("/live"))) << "an address, not a file";
    const QuibHandle live = player.Channel;
    EXPECT_EQ(engine->FadeChannel, file) << "the file fades out under the station";
    EXPECT_EQ(host.seekMax, 0) << "a station has no length";
    RunFade();
    EXPECT_FALSE(IsOpen(file));
    // Data arrives over a socket in real time while the device clock is manual, so each round
    // sleeps 10 ms and then renders 0.1 s. The loop stops at the first progress and gives up after
    // 100 rounds.
    for (int i = 0; i < 100 && BASS_ChannelGetPosition(live, QUIB_POS_BYTE) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        QuibNull_Render(4410);
    }
    ASSERT_GT(BASS_ChannelGetPosition(live, QUIB_POS_BYTE), 0u) << "the station plays";

    ASSERT_TRUE(engine->PlayFile(Media("b.wav")));
    EXPECT_EQ(engine->FadeChannel, live) << "and fades out under the next file";
    EXPECT_EQ(engine->FadeLevel, 98);
    EXPECT_EQ(RunFade().size(), 49u);
    EXPECT_FALSE(IsOpen(live));

    const QuibHandle current = player.Channel;
    // An address is not turned away like a missing file name: the attempt goes as far as opening,
    // so the running stream is already fading when it fails.
    EXPECT_FALSE(engine->PlayFile("cdda:///nonexistent/cdrom/1")) << "no disc there";
    EXPECT_EQ(engine->FadeChannel, current) << "the file that played fades as for a bad file";
}
