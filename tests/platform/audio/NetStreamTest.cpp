// Network streams against stations served by the test itself on 127.0.0.1.
#include "platform/audio/StationUrl.h"
#include "platform/audio/quibaudio.h"
#include "platform/audio/quibaudio_null.h"
#include "tests/platform/audio/LoopbackStations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using quibtest::HttpRequest;
using quibtest::LoopbackHttpServer;
using Clock = std::chrono::steady_clock;

using quibtest::SendTone;
using quibtest::Tone;

// No Content-Length is given, so under HTTP/1.0 the body runs until the connection closes and the
// client can't tell a finished station from a dropped one. The test of a known length builds its
// own head for that reason.
const char* kAudioHead = "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n";

// Polls `done` every 10 ms. The condition is tested before the deadline, so one that already holds
// returns true without sleeping, and `done` runs at least once. It renders nothing: under the
// manual clock no audio moves forward while a test waits here.
template <typename Done> bool WaitFor(Done done, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The buffer starts zeroed, so `reason` gets an empty string when the library writes no text.
// `reason` is overwritten on every call; a polling lambda that passes it therefore leaves behind
// the text that belongs to the last status it saw.
uint32_t Status(QuibHandle h, std::string* reason = nullptr) {
    char text[512] = {};
    const uint32_t status = QuibAudio_StreamGetStatus(h, text, sizeof text);
    if (reason)
        *reason = text;
    return status;
}

// The serial lets a caller notice a new title without comparing texts, so the same text announced
// twice can still be told apart.
std::string Title(QuibHandle h, uint32_t* serial = nullptr) {
    char text[256] = {};
    const uint32_t n = QuibAudio_StreamGetTitle(h, text, sizeof text);
    if (serial)
        *serial = n;
    return text;
}

// The raw crossing count is kept beside the rate so that a test listening in short slices can add
// up crossings and frames and work out one rate over the whole.
struct Heard {
    double rms = 0;
    double crossingsPerSecond = 0;
    uint32_t frames = 0;
    int crossings = 0;
};

// Plays `seconds` through the manual null clock and measures the left channel.
Heard Listen(double seconds) {
    // Rendering goes in steps of 4410 frames, a tenth of a second: 3.0 s is 132300 frames in 30
    // steps. A length that is no multiple of 4410 renders a little past the end, but only `frames`
    // frames are asked for when the capture is taken.
    const uint32_t frames = uint32_t(seconds * 44100);
    QuibNull_StartCapture(frames);
    for (uint32_t done = 0; done < frames; done += 4410)
        QuibNull_Render(4410);
    std::vector<float> pcm(size_t(frames) * 2);
    const uint32_t got = QuibNull_TakeCapture(pcm.data(), frames);
    QuibNull_StartCapture(0);
    Heard heard;
    double sum = 0;
    // Crossings with hysteresis, so that the encoder's near-silent edges of
    // each repetition of the tone count none.
    bool high = false;
    // Runs over the frames actually captured, not those asked for, so a short capture isn't
    // diluted by the zeros left in the buffer. Samples are interleaved in pairs, hence `2 * i` for
    // the left one.
    for (uint32_t i = 0; i < got; ++i) {
        const float x = pcm[2 * i];
        sum += double(x) * x;
        // A swing counts once it passes 0.02 on the other side, so a sine gives two crossings per
        // cycle: 440 Hz over 3 s is 2640 crossings, or 880 a second. With an RMS of 0.0625 the
        // tone peaks near 0.088, well clear of the threshold.
        if ((high && x < -0.02f) || (!high && x > 0.02f)) {
            high = !high;
            ++heard.crossings;
        }
    }
    heard.frames = got;
    heard.rms = got ? std::sqrt(sum / got) : 0;
    heard.crossingsPerSecond = got ? heard.crossings * 44100.0 / got : 0;
    return heard;
}

// Shared by the tests of the fixture and reset in SetUp. It is atomic so that the callback may
// count on another thread than the one that reads it.
std::atomic<int> endSyncs{0};
void CountEnd(QuibSyncHandle, QuibHandle, uint32_t, void*) {
    ++endSyncs;
}

// Gives each test a freshly initialised null device under the manual clock, where sound advances
// only as the test renders. A test that needs real time switches the clock itself; the next SetUp
// switches it back.
class NetStream : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's stations are on the loopback: no proxy stands between.
        unsetenv("http_proxy");
        unsetenv("HTTP_PROXY");
        unsetenv("https_proxy");
        // The stations send this tone, so without it the tests would fail later with misleading
        // messages. A fatal failure in SetUp keeps the test body from running.
        ASSERT_FALSE(Tone().empty());
        ASSERT_TRUE(BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr));
        ASSERT_TRUE(QuibNull_SetManualClock(1));
        endSyncs = 0;
    }
    void TearDown() override { EXPECT_TRUE(BASS_Free()); }

    // Opens, plays and waits until the stream plays.
    QuibHandle PlayStation(const std::string& url) {
        // The checks in this helper are EXPECTs because a gtest ASSERT can't be used in a function
        // that returns a value. After a failure the helper therefore goes on and still returns the
        // handle.
        const QuibHandle h = QuibAudio_StreamCreateURL(url.c_str(), 0);
        EXPECT_NE(h, 0u) << QuibAudio_LastError();
        // Set before playing starts, so that an end arriving early is counted too.
        BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, &CountEnd, nullptr);
        EXPECT_TRUE(BASS_ChannelPlay(h, 0));
        std::string reason;
        EXPECT_TRUE(WaitFor([&] { return Status(h, &reason) == QUIB_NET_PLAYING; },
                            std::chrono::seconds(5)))
            << "status " << Status(h) << ": " << reason;
        return h;
    }
};

TEST_F(NetStream, PlainStreamPlaysLiveWithTheLibrarysUserAgent) {
    LoopbackHttpServer server([](const HttpRequest&, LoopbackHttpServer::Connection& c) {
        if (c.Send(kAudioHead))
            SendTone(c);
    });
    const QuibHandle h = PlayStation(server.Url("/live"));
    const Heard heard = Listen(3.0);
    // The tone's RMS is 0.0625 (1/8 of full scale, 3 dB down on each side).
    EXPECT_GT(heard.rms, 0.045) << "the tone is heard";
    EXPECT_NEAR(heard.crossingsPerSecond, 880, 40) << "at 440 Hz";

    QuibChannelInfo info{};
    ASSERT_TRUE(BASS_ChannelGetInfo(h, &info));
    EXPECT_EQ(info.freq, 44100u);
    EXPECT_EQ(info.chans, 2u);
    EXPECT_TRUE(info.flags & QUIB_INFO_LIVE);
    EXPECT_EQ(BASS_ChannelGetLength(h, QUIB_POS_BYTE), 0u) << "a live stream has no length";
    // A second is 44100 frames of 4 bytes, 176400 bytes. After the 3 s rendered above, the
    // position must be past 2 s, or 352800 bytes, which leaves a second for a late start.
    EXPECT_GT(BASS_ChannelGetPosition(h, QUIB_POS_BYTE), 2u * 44100 * 4) << "time counts up";
    EXPECT_FALSE(BASS_ChannelSetPosition(h, 44100 * 4, QUIB_POS_BYTE)) << "no seeking";
    EXPECT_FALSE(BASS_ChannelSetPosition(h, 0, QUIB_POS_BYTE)) << "not even to the start";
    EXPECT_EQ(BASS_ChannelIsActive(h), uint32_t(QUIB_ACTIVE_PLAYING));
    EXPECT_EQ(endSyncs, 0);

    const std::vector<HttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // `at` throws when the header is missing, which also fails the test. The `icy-metadata` header
    // asks a station to weave its titles into the audio.
    EXPECT_EQ(requests[0].headers.at("user-agent"), "Quib/" QUIB_VERSION);
    EXPECT_EQ(requests[0].headers.at("icy-metadata"), "1");
    EXPECT_TRUE(BASS_StreamFree(h));
}

TEST_F(NetStream, IcyTitlesFollowTheStationAndStayOutOfTheAudio) {
    // "Первая песня" for the first 2 s of audio, then "Second song".
    LoopbackHttpServer server([&](const HttpRequest&, LoopbackHttpServer::Connection& c) {
        // The 32000 bytes are the audio sent under one title: 2 s at the tone's 16000 bytes a
        // second.
        quibtest::ServeIcy(c, {"Первая песня", "Second song"}, 32000);
    });
    const QuibHandle h = PlayStation(server.Url("/icy"));
    std::vector<std::string> titles;
    uint32_t lastSerial = 0;
    uint64_t frames = 0;
    int crossings = 0;
    // Listens in slices of 0.1 s so that no title change slips by between two looks. It stops once
    // two titles and 3 s of audio are in, and gives up after 60 slices, 6 s of rendering.
    for (int i = 0; i < 60 && (titles.size() < 2 || frames < 3 * 44100); ++i) {
        const Heard heard = Listen(0.1);
        frames += heard.frames;
        crossings += heard.crossings;
        uint32_t serial = 0;
        const std::string title = Title(h, &serial);
        // Goes by serial, not by text, so a title announced twice would show up as an extra entry
        // and fail the comparison below. A serial still at 0 adds nothing.
        if (serial != lastSerial) {
            titles.push_back(title);
            lastSerial = serial;
        }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Первая песня", "Second song"}));
    // Each slice starts its hysteresis afresh and may count one crossing too many. At ten slices a
    // second that is at most 10 a second, inside the tolerance of 40.
    EXPECT_NEAR(crossings * 44100.0 / double(frames), 880, 40)
        << "the metadata blocks never reach the decoder";
    EXPECT_EQ(endSyncs, 0);
}

TEST_F(NetStream, OpeningReturnsAtOnceAndAStallingStationFailsAfterTenSeconds) {
    LoopbackHttpServer server(
        [](const HttpRequest&, LoopbackHttpServer::Connection& c) { c.Stall(); });
    const QuibHandle h = QuibAudio_StreamCreateURL(server.Url("/silent").c_str(), 0);
    ASSERT_NE(h, 0u) << "the handle comes before the station answers";
    // No race here: the station never answers, so the stream can't have moved on to playing by
    // now.
    EXPECT_EQ(Status(h), uint32_t(QUIB_NET_CONNECTING));
    BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, &CountEnd, nullptr);
    EXPECT_TRUE(BASS_ChannelPlay(h, 0));
    const auto start = Clock::now();
    std::string reason;
    ASSERT_TRUE(
        WaitFor([&] { return Status(h, &reason) == QUIB_NET_FAILED; }, std::chrono::seconds(20)));
    // `start` is taken after the stream was opened, when the library's timeout may already be
    // running, so the bound is a second short of the ten.
    EXPECT_GE(Clock::now() - start, std::chrono::seconds(9));
    EXPECT_NE(reason.find("10 s"), std::string::npos) << reason;
    EXPECT_EQ(QuibAudio_StreamGetFailure(h), uint32_t(QUIB_NETFAIL_TIMEOUT));
    EXPECT_EQ(server.Connections(), 1) << "a station that never played is not retried";
    EXPECT_EQ(endSyncs, 0) << "a failure is no end";
    EXPECT_TRUE(BASS_StreamFree(h)) << "a failed stream frees at once";
}

TEST_F(NetStream, ADroppedConnectionIsMadeAgainWithoutAnEnd) {
    LoopbackHttpServer server([&](const HttpRequest&, LoopbackHttpServer::Connection& c) {
        if (!c.Send(kAudioHead))
            return;
        // The first connection carries about a second of audio, then drops.
        SendTone(c, server.Connections() == 1 ? 16000 : UINT64_MAX);
    });
    const QuibHandle h = PlayStation(server.Url("/flaky"));
    // The manual clock plays only while the test renders: render through the drop.
    for (int i = 0; i < 50 && server.Connections() < 2; ++i)
        Listen(0.1);
    // The loop above is bounded at 50 slices, 5 s of rendering, so a reconnect that never comes
    // fails here instead of hanging.
    EXPECT_EQ(server.Connections(), 2);
    // The server counts a connection as soon as it is made, before its audio has arrived, so the
    // status has to be awaited separately.
    ASSERT_TRUE(WaitFor([&] { return Status(h) == QUIB_NET_PLAYING; }, std::chrono::seconds(5)));
    // The result is dropped on purpose: this second may still hold the gap around the reconnect,
    // and only the 2 s after it are measured.
    Listen(1.0);
    const Heard after = Listen(2.0);
    EXPECT_GT(after.rms, 0.045) << "the tone plays on after the reconnect";
    EXPECT_EQ(server.Connections(), 2);
    EXPECT_EQ(BASS_ChannelIsActive(h), uint32_t(QUIB_ACTIVE_PLAYING));
    EXPECT_EQ(endSyncs, 0);
}

TEST_F(NetStream, ReconnectingBacksOffAndGivesUpAfterFiveAttemptsWithoutAnEnd) {
    LoopbackHttpServer server([&](const HttpRequest&, LoopbackHttpServer::Connection& c) {
        // A second of audio, then the station is down.
        if (server.Connections() == 1 && c.Send(kAudioHead))
            SendTone(c, 16000);
        else
            c.Send("HTTP/1.0 503 Service Unavailable\r\n\r\n");
    });
    // In real time: the manual clock would wait for audio through every pause of the station.
    ASSERT_TRUE(QuibNull_SetManualClock(0));
    const QuibHandle h = PlayStation(server.Url("/down"));
    std::string reason;
    // The five waits alone add up to 15.5 s (0.5 + 1 + 2 + 4 + 8), on top of the second of audio;
    // 25 s leaves room for both.
    ASSERT_TRUE(
        WaitFor([&] { return Status(h, &reason) == QUIB_NET_FAILED; }, std::chrono::seconds(25)));
    EXPECT_NE(reason.find("connecting again failed 5 times"), std::string::npos) << reason;
    EXPECT_EQ(QuibAudio_StreamGetFailure(h), uint32_t(QUIB_NETFAIL_LOST));
    const auto at = server.ConnectionTimes();
    // Fatal, since the loop below relies on the entries. It starts at `i` = 2 because the gap
    // before attempt 1 also holds the audio of the first connection. For `i` = 2 the bound is 500
    // << 1 = 1000 ms, for `i` = 5 it is 500 << 4 = 8000 ms, each less 50 ms of slack.
    ASSERT_EQ(at.size(), 6u) << "the first connection and five attempts";
    // Each wait doubles the one before: 0.5, 1, 2, 4, 8 s (the first counts from the drop,
    // which comes after the connection).
    for (size_t i = 2; i < at.size(); ++i)
        EXPECT_GE(at[i] - at[i - 1],
                  std::chrono::milliseconds(500 << (i - 1)) - std::chrono::milliseconds(50))
            << "attempt " << i;
    EXPECT_EQ(endSyncs, 0) << "a station that is gone did not end";
}

TEST_F(NetStream, AResponseOfKnownLengthEndsWithTheEndSync) {
    LoopbackHttpServer server([](const HttpRequest&, LoopbackHttpServer::Connection& c) {
        c.Send("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: " +
               std::to_string(Tone().size()) + "\r\n\r\n" + Tone());
    });
    const QuibHandle h = PlayStation(server.Url("/tone.mp3"));
    // Renders a second more than the tone lasts, so that playing runs past the end of the audio.
    Listen(3.0);
    // The end sync may be delivered after the render that caused it, so the count is read only
    // once pending syncs are through.
    ASSERT_TRUE(QuibNull_WaitSyncs());
    EXPECT_EQ(endSyncs, 1);
    EXPECT_EQ(Status(h), uint32_t(QUIB_NET_ENDED));
    // Unlike a live stream, which reports 0, the ended one has a length: about 352800 bytes, 2 s
    // at 176400 bytes a second.
    const QuibBytes length = BASS_ChannelGetLength(h, QUIB_POS_BYTE);
    EXPECT_NEAR(double(length) / (44100 * 4), 2.0, 0.1) << "the length is what was played";
    // Closing after the announced number of bytes is an end, not a drop, so no reconnect follows.
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(NetStream, RedirectsAndPlaylistsAreFollowedOnlyToHttpAndOneLevelDeep) {
    // The replies need the server's own address, which is known only once the server exists. The
    // handler captures `base` by reference, and it is filled in below before the first request is
    // made.
    std::string base;
    LoopbackHttpServer server([&](const HttpRequest& r, LoopbackHttpServer::Connection& c) {
        if (r.path == "/live") {
            if (c.Send(kAudioHead))
                SendTone(c);
        } else if (r.path == "/moved") {
            c.Send("HTTP/1.0 302 Found\r\nLocation: " + base + "/live\r\n\r\n");
        } else if (r.path == "/to-file") {
            c.Send("HTTP/1.0 302 Found\r\nLocation: file:///etc/passwd\r\n\r\n");
        } else if (r.path == "/to-file-host") {
            // Were the scheme ignored, this would come back here as a request for /etc/passwd.
            c.Send("HTTP/1.0 302 Found\r\nLocation: file://" + base.substr(7) +
                   "/etc/passwd\r\n\r\n");
        } else if (r.path == "/to-ftp") {
            c.Send("HTTP/1.0 302 Found\r\nLocation: ftp://" + base.substr(7) + "/x.mp3\r\n\r\n");
        } else if (r.path == "/station.m3u") {
            c.Send("HTTP/1.0 200 OK\r\nContent-Type: audio/x-mpegurl\r\n\r\n#EXTM3U\n#EXTINF:-1,"
                   "Loopback\n" +
                   base + "/live\n");
        } else if (r.path == "/station.pls") {
            // A playlist whose entry is itself a playlist. The inner one is still fetched, since
            // its kind shows only in the response, but its entry must not be followed.
            c.Send("HTTP/1.0 200 OK\r\nContent-Type: audio/x-scpls\r\n\r\n[playlist]\n"
                   "NumberOfEntries=1\nFile1=" +
                   base + "/station.m3u\nTitle1=Nested\n");
        } else if (r.path == "/files.m3u") {
            c.Send("HTTP/1.0 200 OK\r\nContent-Type: audio/x-mpegurl\r\n\r\nfile:///etc/passwd\n"
                   "/etc/passwd\n");
        }
    });
    base = server.Url("");
    // `requested` is the exact list of paths the server must see for the case, in order, so a
    // forbidden hop that was tried shows up even when the status is right.
    struct Case {
        const char* path;
        uint32_t status;
        const char* reason; // a part of the failure's reason
        uint32_t failure;
        std::vector<std::string> requested;
    };
    const std::vector<Case> cases = {
        {"/moved", QUIB_NET_PLAYING, "", 0, {"/moved", "/live"}},
        {"/station.m3u", QUIB_NET_PLAYING, "", 0, {"/station.m3u", "/live"}},
        {"/to-file", QUIB_NET_FAILED, "cannot open", QUIB_NETFAIL_CONNECT, {"/to-file"}},
        {"/to-file-host", QUIB_NET_FAILED, "cannot open", QUIB_NETFAIL_CONNECT, {"/to-file-host"}},
        {"/to-ftp", QUIB_NET_FAILED, "cannot open", QUIB_NETFAIL_CONNECT, {"/to-ftp"}},
        {"/station.pls",
         QUIB_NET_FAILED,
         "another playlist",
         QUIB_NETFAIL_PLAYLIST,
         {"/station.pls", "/station.m3u"}},
        {"/files.m3u", QUIB_NET_FAILED, "names no http", QUIB_NETFAIL_PLAYLIST, {"/files.m3u"}},
    };
    // The server's request log grows across the cases; this marks where the current case's
    // requests begin.
    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QuibHandle h = QuibAudio_StreamCreateURL(server.Url(c.path).c_str(), 0);
        ASSERT_NE(h, 0u);
        BASS_ChannelPlay(h, 0);
        std::string reason;
        ASSERT_TRUE(WaitFor(
            [&] {
                const uint32_t s = Status(h, &reason);
                // Waits for either outcome, so a wrong one is reported at once with its reason
                // instead of running into the 5 s limit.
                return s == QUIB_NET_PLAYING || s == QUIB_NET_FAILED;
            },
            std::chrono::seconds(5)));
        EXPECT_EQ(Status(h), c.status) << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(QuibAudio_StreamGetFailure(h), c.failure) << reason;
        BASS_StreamFree(h);
        const std::vector<HttpRequest> requests = server.Requests();
        std::vector<std::string> paths;
        for (size_t i = seen; i < requests.size(); ++i)
            paths.push_back(requests[i].path);
        seen = requests.size();
        EXPECT_EQ(paths, c.requested);
    }
}

// The first two numbers in statm are the total and the resident size, both in pages, hence the
// multiplication by the page size. If the file can't be read, the result is 0.
uint64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * uint64_t(sysconf(_SC_PAGESIZE));
}

TEST_F(NetStream, ABurstFasterThanPlayIsHeldBackNotBuffered) {
    // 50 MiB, nearly 55 minutes of audio at 16000 bytes a second, so playing can't account for
    // more than a sliver of what gets sent.
    constexpr uint64_t kBurst = 50ull << 20;
    LoopbackHttpServer server([&](const HttpRequest&, LoopbackHttpServer::Connection& c) {
        if (c.Send(kAudioHead))
            SendTone(c, kBurst);
    });
    // FFmpeg's back end is loaded by the first stream that needs it (an Ogg
    // file; MP3 files are decoded without it); its pages are no buffering, so
    // they are mapped before the count starts.
    const QuibHandle warm =
        BASS_StreamCreateFile(0, QUIB_BINARY_DIR "/test-media/tone-440-2s.ogg", 0, 0, 0);
    ASSERT_NE(warm, 0u) << QuibAudio_LastError();
    BASS_StreamFree(warm);
    const uint64_t before = ResidentBytes();
    const QuibHandle h = PlayStation(server.Url("/burst"));
    Listen(1.0);
    // Nothing is rendered during these two seconds, while the station goes on pushing as fast as
    // it is let. A library that buffered without limit would take in much of the burst here.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const uint64_t grown = ResidentBytes() > before ? ResidentBytes() - before : 0;
    // What the station could push is bounded by the kernel's socket buffers
    // and the library's small read-ahead, far below the burst.
    EXPECT_LT(server.BytesSent(), 20ull << 20);
    // The station runs in this same process, so its own memory counts towards the growth as well.
    EXPECT_LT(grown, 24ull << 20);
    // Being held back must not look like a dropped or failed station.
    EXPECT_EQ(Status(h), uint32_t(QUIB_NET_PLAYING));
}

// Plain functions on strings, so no device and no fixture are needed.
TEST(StationUrl, SchemesPlaylistsAndTitles) {
    using quibaudio::FirstPlaylistEntry;
    using quibaudio::IcyStreamTitle;
    using quibaudio::IsPlaylistResponse;
    using quibaudio::StationFetchUrl;
    EXPECT_EQ(StationFetchUrl("http://radio.example/live"), "http://radio.example/live");
    // Outer spaces go and the scheme is lowered, while port, path and query stay as they are.
    EXPECT_EQ(StationFetchUrl(" HTTPS://radio.example:8443/a?b "),
              "https://radio.example:8443/a?b");
    EXPECT_EQ(StationFetchUrl("icy://radio.example/x"), "http://radio.example/x");
    for (const char* refused : {"file:///etc/passwd", "ftp://a/b", "rtsp://a/b", "concat:a|b",
                                "http://", "http:///x", "http://a b/", "/etc/passwd", "data:x"})
        EXPECT_FALSE(StationFetchUrl(refused)) << refused;

    EXPECT_TRUE(IsPlaylistResponse("audio/x-mpegurl", "http://a/x"));
    EXPECT_TRUE(IsPlaylistResponse("audio/x-scpls; charset=utf-8", "http://a/x"));
    // Without a telling content type the extension of the path decides, in either case of letters
    // and with the query left out.
    EXPECT_TRUE(IsPlaylistResponse("", "http://a/list.PLS?sid=1"));
    EXPECT_TRUE(IsPlaylistResponse("text/plain", "http://a/list.m3u"));
    // An audio type outweighs the extension. In the next check ".m3u" belongs to the host name,
    // not to the path, and doesn't count.
    EXPECT_FALSE(IsPlaylistResponse("audio/mpeg", "http://a/list.m3u"));
    EXPECT_FALSE(IsPlaylistResponse("", "http://a.m3u/live"));

    EXPECT_EQ(FirstPlaylistEntry("#EXTM3U\r\n#EXTINF:-1,X\r\n\r\nhttp://a/1\nhttp://a/2\n"),
              "http://a/1");
    // The entry numbered 1 wins though it stands after number 2, and its key may be in small
    // letters. The address comes back as written, with `icy` not yet turned into `http`.
    EXPECT_EQ(FirstPlaylistEntry("[playlist]\nFile2=http://a/2\nfile1=icy://a/1\n"), "icy://a/1");
    EXPECT_EQ(FirstPlaylistEntry("/etc/passwd\nfile:///etc/passwd\nFile1=ftp://a\n"), std::nullopt);

    // A quote alone doesn't close the title, only one followed by a semicolon, so the doubled
    // quote stays in the text unchanged.
    EXPECT_EQ(IcyStreamTitle("StreamTitle='Artist - It''s Song';StreamUrl='';"),
              "Artist - It''s Song");
    // The length is given because the literal holds zero bytes, as ICY blocks are padded with
    // them: 16 characters and 3 zeros make 19. Built without it, the string would stop at the
    // first zero.
    EXPECT_EQ(IcyStreamTitle(std::string("StreamTitle='A';\0\0\0", 19)), "A");
    // A block without a title field gives no value at all, which differs from a title that is
    // empty.
    EXPECT_EQ(IcyStreamTitle("StreamUrl='x';"), std::nullopt);
    EXPECT_EQ(IcyStreamTitle("StreamTitle='unterminated"), "unterminated");
}

TEST_F(NetStream, OnlyStationAddressesAreOpened) {
    for (const char* url : {"file:///etc/passwd", "/etc/passwd", "ftp://127.0.0.1/a.mp3",
                            "tcp://127.0.0.1:1", "crypto:x", ""}) {
        // Refused on the spot with a handle of 0, whereas a station that can't be reached gets a
        // handle first and fails later through its status.
        EXPECT_EQ(QuibAudio_StreamCreateURL(url, 0), 0u) << url;
        EXPECT_STRNE(QuibAudio_LastError(), "");
    }
    EXPECT_EQ(QuibAudio_StreamCreateURL(nullptr, 0), 0u);
}

} // namespace
