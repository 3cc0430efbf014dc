#pragma once

// Runs one file through every opener and every call a player makes on its
// stream, on the null output with the manual clock: what the fuzzer does to
// each input and what the regression test does to each file it found.
// Returns how many openers took the file.

#include "platform/audio/quibaudio.h"
#include "platform/audio/quibaudio_null.h"

#include <cstdint>

namespace quibaudiotest {

inline void CountEnd(QuibSyncHandle, QuibHandle, uint32_t, void* user) {
    ++*static_cast<int*>(user);
}

inline void ExerciseHandle(QuibHandle h) {
    QuibChannelInfo info{};
    BASS_ChannelGetInfo(h, &info);
    const QuibBytes length = BASS_ChannelGetLength(h, QUIB_POS_BYTE);
    BASS_ChannelBytes2Seconds(h, int64_t(length));
    BASS_StreamGetFilePosition(h, QUIB_FILEPOS_END);
    int ends = 0;
    BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, CountEnd, &ends);
    BASS_ChannelPlay(h, 0);
    QuibNull_Render(3000);
    float spectrum[512];
    int16_t samples[1024];
    BASS_ChannelGetLevel(h);
    BASS_ChannelGetData(h, spectrum, QUIB_DATA_FFT1024);
    BASS_ChannelGetData(h, samples, sizeof samples);
    BASS_ChannelSetPosition(h, length / 2, QUIB_POS_BYTE);
    BASS_ChannelGetPosition(h, QUIB_POS_BYTE);
    QuibNull_Render(2000);
    BASS_ChannelStop(h);
    BASS_ChannelGetData(h, samples, sizeof samples);
    BASS_ChannelPlay(h, 0);
    for (int i = 0; i < 8 && BASS_ChannelIsActive(h) == QUIB_ACTIVE_PLAYING; ++i)
        QuibNull_Render(4096);
    BASS_ChannelGetLevel(h);
    BASS_ChannelGetData(h, spectrum, QUIB_DATA_FFT1024);
    BASS_ChannelSetPosition(h, 0, QUIB_POS_BYTE);
    QuibNull_Render(1000);
    BASS_StreamFree(h); // while it plays
    QuibNull_WaitSyncs();
}

inline int ExerciseFile(const char* path) {
    using Opener = QuibHandle (*)(QuibBool, const void*, QuibBytes, QuibBytes, uint32_t);
    const Opener openers[] = {BASS_StreamCreateFile, BASS_AAC_StreamCreateFile,
                              BASS_MP4_StreamCreateFile, BASS_WMA_StreamCreateFile};
    int opened = 0;
    for (Opener open : openers) {
        if (const QuibHandle h = open(0, path, 0, 0, 0)) {
            ++opened;
            ExerciseHandle(h);
        }
    }
    return opened;
}

} // namespace quibaudiotest
