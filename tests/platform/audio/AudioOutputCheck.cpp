// End-to-end check of the real output, driven by scripts/test-audio.sh:
//   AudioOutputCheck play FILE PLAY_MS QUIET_MS [SEEK_S|FIRST]   plays FILE on
//       the default output for PLAY_MS (jumping to SEEK_S halfway, or started
//       at the end of FIRST), stops it, then keeps the output open QUIET_MS;
//   AudioOutputCheck analyse RAW PLAY_MS QUIET_MS [HEARD_S]  checks a
//       recording (s16le, 44 100 Hz stereo) of that: sound while playing,
//       silence after stop; with HEARD_S, the position the library reported
//       at the stop, also that the recorded sound is that long plus at most
//       what the output could not take back (the position neither runs ahead
//       of the listener nor lags behind; a stop and a seek are heard at once)
//       and that no silence longer than 50 ms interrupts the sound (a seek or
//       the next stream starts at once).
#include "platform/audio/quibaudio.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

double Position(QuibHandle h) {
    return BASS_ChannelBytes2Seconds(h, int64_t(BASS_ChannelGetPosition(h, 0)));
}

std::mutex endMutex;
std::condition_variable endSignal;
bool ended = false;

void OnEnd(QuibSyncHandle, QuibHandle, uint32_t, void*) {
    std::lock_guard lock(endMutex);
    ended = true;
    endSignal.notify_all();
}

// Plays `first` to its end, then `file` as a player starts its next track; the position
// reported is the first stream's length plus what was heard of the second.
double PlayAfter(const char* first, QuibHandle h) {
    const QuibHandle before = BASS_StreamCreateFile(0, first, 0, 0, 0);
    if (!before || !BASS_ChannelSetSync(before, QUIB_SYNC_END, 0, &OnEnd, nullptr) ||
        !BASS_ChannelPlay(before, 0)) {
        std::fprintf(stderr, "cannot play %s: %s\n", first, QuibAudio_LastError());
        return -1;
    }
    std::unique_lock lock(endMutex);
    endSignal.wait(lock, [] { return ended; });
    BASS_ChannelPlay(h, 0);
    const double length = BASS_ChannelBytes2Seconds(before, BASS_ChannelGetLength(before, 0));
    BASS_StreamFree(before);
    return length;
}

// With seekTo >= 0 the stream jumps there halfway through; the position reported is
// then what was heard before the jump plus what was heard after it. With `first`, that
// file plays to its end before.
int Play(const char* file, int playMs, int quietMs, double seekTo, const char* first) {
    if (!BASS_Init(QUIB_DEVICE_DEFAULT, 44100, 0, nullptr, nullptr))
        return 2;
    const QuibHandle h = BASS_StreamCreateFile(0, file, 0, 0, 0);
    if (!h) {
        std::fprintf(stderr, "cannot open %s: %s\n", file, QuibAudio_LastError());
        return 2;
    }
    double heard = first ? PlayAfter(first, h) : 0.0;
    if (heard < 0 || (!first && !BASS_ChannelPlay(h, 0))) {
        std::fprintf(stderr, "cannot play %s: %s\n", file, QuibAudio_LastError());
        return 2;
    }
    if (seekTo >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(playMs / 2));
        heard = Position(h);
        QuibChannelInfo info{};
        BASS_ChannelGetInfo(h, &info);
        const auto frame = QuibBytes(seekTo * info.freq);
        BASS_ChannelSetPosition(h, frame * info.chans * 2, QUIB_POS_BYTE);
        std::this_thread::sleep_for(std::chrono::milliseconds(playMs - playMs / 2));
        heard += Position(h) - seekTo;
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(playMs));
        heard += Position(h);
    }
    BASS_ChannelStop(h);
    std::printf("position at stop: %.3f s after %d ms of play\n", heard, playMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(quietMs));
    BASS_StreamFree(h);
    BASS_Free();
    return 0;
}

// The output drops what the server holds at a stop or seek; what it cannot take back
// (the part of the sink's buffer already committed) is heard after the position.
constexpr double kMaxHeldSeconds = 0.04;

// The longest quiet stretch between the first and the last loud sample, in seconds.
double LongestGap(const int16_t* samples, size_t frames) {
    size_t run = 0, longest = 0;
    bool started = false;
    for (size_t f = 0; f < frames; ++f) {
        if (std::abs(int(samples[2 * f])) > 1000 || std::abs(int(samples[2 * f + 1])) > 1000) {
            if (started)
                longest = std::max(longest, run);
            started = true;
            run = 0;
        } else {
            ++run;
        }
    }
    return double(longest) / 44100;
}

// A seek or the next stream starts with at most this much silence (the decoder's
// start, the sync's hand-over).
constexpr double kMaxGapSeconds = 0.05;

// Seconds from the first to the last loud sample.
double SoundSeconds(const int16_t* samples, size_t frames) {
    size_t first = frames, last = 0;
    for (size_t f = 0; f < frames; ++f) {
        if (std::abs(int(samples[2 * f])) > 1000 || std::abs(int(samples[2 * f + 1])) > 1000) {
            first = std::min(first, f);
            last = f;
        }
    }
    return first < frames ? double(last + 1 - first) / 44100 : 0.0;
}

int Analyse(const char* raw, int playMs, int quietMs, double heard) {
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    const size_t frames = bytes.size() / 4;
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.data());
    constexpr size_t kWindow = 4410; // 100 ms
    std::vector<int> peaks;
    for (size_t w = 0; w + kWindow <= frames; w += kWindow) {
        int peak = 0;
        for (size_t i = w * 2; i < (w + kWindow) * 2; ++i)
            peak = std::max(peak, std::abs(int(samples[i])));
        peaks.push_back(peak);
    }
    std::printf("recorded %.2f s; peak per 100 ms:", double(frames) / 44100);
    for (int p : peaks)
        std::printf(" %d", p);
    std::printf("\n");
    const auto loud = std::find_if(peaks.begin(), peaks.end(), [](int p) { return p > 1000; });
    if (loud == peaks.end()) {
        std::printf("FAIL: nothing was heard\n");
        return 1;
    }
    const auto lastLoud =
        std::find_if(peaks.rbegin(), peaks.rend(), [](int p) { return p > 1000; }).base();
    const long loudWindows = long(lastLoud - loud);
    const long tail = long(peaks.end() - lastLoud);
    const bool silentAfter = std::all_of(lastLoud, peaks.end(), [](int p) { return p < 50; });
    std::printf("sound for %ld00 ms (played %d ms), then %ld00 ms %s (waited %d ms)\n", loudWindows,
                playMs, tail, silentAfter ? "silent" : "NOT silent", quietMs);
    if (loudWindows < 3 || !silentAfter || tail * 100 < quietMs / 2) {
        std::printf("FAIL\n");
        return 1;
    }
    if (heard >= 0) {
        // The stream's own sound: a gap where the next one started is no part of it.
        const double gap = LongestGap(samples, frames);
        const double sound = SoundSeconds(samples, frames) - gap;
        std::printf("sound recorded %.3f s, position at stop %.3f s, longest gap %.3f s\n", sound,
                    heard, gap);
        if (gap > kMaxGapSeconds) {
            std::printf("FAIL: a gap of silence inside the sound\n");
            return 1;
        }
        if (sound < heard - 0.01 || sound > heard + kMaxHeldSeconds) {
            std::printf("FAIL: the position at stop is not what was heard\n");
            return 1;
        }
    }
    std::printf("OK\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s play|analyse FILE PLAY_MS QUIET_MS [SEEK_S|HEARD_S]\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const int playMs = std::atoi(argv[3]);
    const int quietMs = std::atoi(argv[4]);
    // The last argument is a number (a seek, the heard position) or the file to play first.
    const char* last = argc == 6 ? argv[5] : nullptr;
    char* end = nullptr;
    const double extra = last ? std::strtod(last, &end) : -1.0;
    const char* first = last && *end != '\0' ? last : nullptr;
    return mode == "play" ? Play(argv[2], playMs, quietMs, first ? -1.0 : extra, first)
                          : Analyse(argv[2], playMs, quietMs, extra);
}
