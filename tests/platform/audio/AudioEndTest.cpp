// The end of a stream: when and how often its callback runs, and what may happen meanwhile.
#include "tests/platform/audio/AudioLibraryFixture.h"

namespace {

using namespace audiotest;

// Each file is played twice on one record, which is never reset, so the count goes 1, then 2: one
// end per play, with a callback that outlives the first end.
TEST_F(AudioLibrary, EndCallbackRunsOnceWithPositionAtTheExactLength) {
    // Header lengths that are estimates become exact at the end.
    const char* files[] = {"tone-440-2s.wav",           "tone-440-2s.mp3", "tone-440-2s-noxing.mp3",
                           "tone-440-2s.wma",           "tone-440-2s.aac", "tone-440-1s-48k.flac",
                           "tone-440-1s-mono-22050.wav"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        EndRecord record;
        const QuibHandle h = Open(file);
        ASSERT_NE(h, 0u);
        ASSERT_NE(BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, RecordEnd, &record), 0u);
        ASSERT_TRUE(BASS_ChannelPlay(h, 0));
        RenderToEnd(h);
        // Rendering on past the end gives a wrongly repeated callback the chance to show up in the
        // count.
        QuibNull_Render(1000);
        ASSERT_TRUE(QuibNull_WaitSyncs());
        EXPECT_EQ(record.calls, 1);
        EXPECT_EQ(record.activeInside, QUIB_ACTIVE_STOPPED);
        EXPECT_EQ(record.positionInside, record.lengthInside);
        EXPECT_EQ(BASS_ChannelGetPosition(h, QUIB_POS_BYTE), BASS_ChannelGetLength(h, 0));

        // Played to its end, it starts again from 0 and ends again.
        ASSERT_TRUE(BASS_ChannelPlay(h, 0));
        // Nothing has been rendered since the restart. A position still at the end would be 22050
        // frames or more, as the shortest file has that many.
        EXPECT_LT(PositionFrames(h), 2000u);
        RenderToEnd(h);
        ASSERT_TRUE(QuibNull_WaitSyncs());
        EXPECT_EQ(record.calls, 2);
        EXPECT_TRUE(BASS_StreamFree(h));
    }
}

// Rendering counts output frames at 44100 Hz, positions count the stream's own at 22050 Hz. After
// 46100 rendered frames less 4410 of latency, 41690 are heard, about 20845 of the stream's 22050.
// The further 4000 bring the heard count to 45690, past the 44100 that the file lasts.
TEST_F(AudioLibrary, EndIsReportedOnlyOnceTheDeviceHasPlayedIt) {
    EndRecord record;
    const QuibHandle h = Open("tone-440-1s-mono-22050.wav");
    BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, RecordEnd, &record);
    QuibNull_SetLatency(4410);
    ASSERT_TRUE(BASS_ChannelPlay(h, 0));
    QuibNull_Render(44100 + 2000); // all mixed, the last 100 ms still in the device
    QuibNull_WaitSyncs();
    EXPECT_EQ(record.calls, 0);
    EXPECT_EQ(BASS_ChannelIsActive(h), QUIB_ACTIVE_PLAYING);
    EXPECT_LT(PositionFrames(h), 22050u);
    QuibNull_Render(4000);
    QuibNull_WaitSyncs();
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(PositionFrames(h), 22050u);
    BASS_StreamFree(h);
}

TEST_F(AudioLibrary, StopAndFreeDoNotCallTheEndCallback) {
    EndRecord record;
    const QuibHandle h = Open("tone-440-2s.wav");
    BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, RecordEnd, &record);
    BASS_ChannelPlay(h, 0);
    QuibNull_Render(44100);
    BASS_ChannelStop(h);
    // Twice the 44100 frames that were left when it stopped, so an end that was still pending
    // would be reported by now.
    QuibNull_Render(88200);
    QuibNull_WaitSyncs();
    EXPECT_EQ(record.calls, 0);
    BASS_ChannelPlay(h, 0);
    QuibNull_Render(20000);
    EXPECT_TRUE(BASS_StreamFree(h));
    QuibNull_Render(88200);
    QuibNull_WaitSyncs();
    EXPECT_EQ(record.calls, 0);
}

// Two flags tell a callback that has begun from one that has finished.
struct SlowEnd {
    std::atomic<bool> entered{false};
    std::atomic<bool> left{false};
};

void SlowEndCallback(QuibSyncHandle, QuibHandle, uint32_t, void* user) {
    auto* r = static_cast<SlowEnd*>(user);
    r->entered = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    r->left = true;
}

// The caller may free what the user value points to once the stream is freed.
TEST_F(AudioLibrary, FreeWaitsForAnEndCallbackThatRuns) {
    SlowEnd record;
    const QuibHandle h = Open("tone-440-1s-mono-22050.wav");
    BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, SlowEndCallback, &record);
    BASS_ChannelPlay(h, 0);
    RenderToEnd(h);
    // Free must come while the callback is inside its 100 ms sleep; without this wait it could
    // come before the callback starts and the test would show nothing.
    while (!record.entered)
        std::this_thread::yield();
    EXPECT_TRUE(BASS_StreamFree(h));
    // The flag is set after the sleep, so it is true here only if the free waited for the callback
    // to return.
    EXPECT_TRUE(record.left);
}

TEST_F(AudioLibrary, StreamEndingWhileFadingStillReportsItsEnd) {
    EndRecord record;
    const QuibHandle fading = Open("tone-440-1s-mono-22050.wav");
    const QuibHandle next = Open("tone-440-2s.wav");
    BASS_ChannelSetSync(fading, QUIB_SYNC_END, 0, RecordEnd, &record);
    BASS_ChannelPlay(fading, 0);
    QuibNull_Render(30000);
    BASS_ChannelPlay(next, 0);
    // The fade takes 19 steps, 98 down to 62, of 882 frames (20 ms) each: 16758 frames. The fading
    // stream has 14100 left of its 44100, so it ends in the 16th step, while still audible. The
    // other stream, 2 s long, is then far from its end.
    for (int level = 98; level > 60; level -= 2) {
        BASS_ChannelSetAttribute(fading, QUIB_ATTRIB_VOL, level / 100.0f);
        QuibNull_Render(882);
    }
    QuibNull_WaitSyncs();
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(BASS_ChannelIsActive(next), QUIB_ACTIVE_PLAYING);
    BASS_StreamFree(fading);
    BASS_StreamFree(next);
}

int g_freeingCalls = 0;
int g_libraryFreed = 0;
// Freeing the stream from its own callback has to succeed, so the wait that a free makes for a
// running callback must not apply on the callback's own thread.
void FreeFromCallback(QuibSyncHandle, QuibHandle channel, uint32_t, void*) {
    g_freeingCalls += BASS_StreamFree(channel) ? 1 : 0;
    g_libraryFreed += BASS_Free() ? 1 : 0; // refused here: it would wait for this thread
}

TEST_F(AudioLibrary, EndCallbackMayCallTheLibrary) {
    g_freeingCalls = 0;
    g_libraryFreed = 0;
    const QuibHandle h = Open("tone-440-1s-mono-22050.wav");
    BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, FreeFromCallback, nullptr);
    BASS_ChannelPlay(h, 0);
    QuibNull_Render(50000);
    QuibNull_WaitSyncs();
    EXPECT_EQ(g_freeingCalls, 1);
    EXPECT_EQ(g_libraryFreed, 0);
    // The handle was freed in the callback, and a handle no longer known reads as stopped.
    EXPECT_EQ(BASS_ChannelIsActive(h), QUIB_ACTIVE_STOPPED);
}

TEST_F(AudioLibrary, StreamsFreedWhilePlayingOnTheRealTimeClock) {
    // Without the manual clock the output runs by itself, so no frames are rendered by hand here
    // and the calls below race with it.
    QuibNull_SetManualClock(0);
    for (int i = 0; i < 20; ++i) {
        const QuibHandle a = Open("chirp-2s-vbr.mp3");
        const QuibHandle b = Open("chirp-2s.ogg");
        ASSERT_TRUE(a && b);
        BASS_ChannelPlay(a, 0);
        BASS_ChannelPlay(b, 0);
        // Pauses of 0, 5, 10 and 15 ms in turn let the frees meet the streams at different stages
        // of starting.
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 4 * 5));
        float spectrum[512];
        BASS_ChannelGetData(a, spectrum, QUIB_DATA_FFT1024);
        EXPECT_TRUE(BASS_StreamFree(a));
        BASS_ChannelSetPosition(b, 40000, QUIB_POS_BYTE);
        EXPECT_TRUE(BASS_StreamFree(b));
    }
    // Left open on purpose: TearDown expects BASS_Free to succeed with a stream still playing.
    const QuibHandle left = Open("tone-440-2s.wav");
    BASS_ChannelPlay(left, 0); // BASS_Free releases what is still playing
}

} // namespace
