// End-to-end check of the real output, driven by scripts/test-audio.sh:
//   AudioOutputCheck play FILE PLAY_MS QUIET_MS [seek=S|after=FIRST|halve|mute]
//       plays FILE on the default output for PLAY_MS (jumping to S seconds
//       halfway, started at the end of FIRST, or at half the volume from
//       halfway, or silent from 0.5 s to 1 s), stops it, then keeps the
//       output open QUIET_MS;
//   AudioOutputCheck analyse RAW PLAY_MS QUIET_MS [HEARD_S [CHANGE_S [SILENCE_S]]]  checks a
//       recording (s16le, 44 100 Hz stereo) of that: sound while playing,
//       silence after stop; with HEARD_S, the position the library reported
//       at the stop, also that the recorded sound is that long plus at most
//       what the output could not take back (the position neither runs ahead
//       of the listener nor lags behind; a stop and a seek are heard at once)
//       and that no silence longer than 50 ms interrupts the sound (a seek or
//       the next stream starts at once); with CHANGE_S, the position at which
//       the volume was halved, that the sound halves there; with SILENCE_S,
//       that the one silence inside the sound is that long.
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

// `option`: "seek=S" jumps to S seconds halfway through (the position reported is then
// what was heard before the jump plus what was heard after it); "after=FILE" plays FILE
// to its end first; "halve" halves the volume once half a second has been heard and
// reports the position at which it did; "mute" silences it from 0.5 s to 1 s.
int Play(const char* file, int playMs, int quietMs, const std::string& option) {
    if (!BASS_Init(QUIB_DEVICE_DEFAULT, 44100, 0, nullptr, nullptr))
        return 2;
    const QuibHandle h = BASS_StreamCreateFile(0, file, 0, 0, 0);
    if (!h) {
        std::fprintf(stderr, "cannot open %s: %s\n", file, QuibAudio_LastError());
        return 2;
    }
    const bool after = option.starts_with("after=");
    double heard = after ? PlayAfter(option.substr(6).c_str(), h) : 0.0;
    if (heard < 0 || (!after && !BASS_ChannelPlay(h, 0))) {
        std::fprintf(stderr, "cannot play %s: %s\n", file, QuibAudio_LastError());
        return 2;
    }
    if (option.starts_with("seek=")) {
        const double seekTo = std::atof(option.c_str() + 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(playMs / 2));
        heard = Position(h);
        QuibChannelInfo info{};
        BASS_ChannelGetInfo(h, &info);
        const auto frame = QuibBytes(seekTo * info.freq);
        BASS_ChannelSetPosition(h, frame * info.chans * 2, QUIB_POS_BYTE);
        std::this_thread::sleep_for(std::chrono::milliseconds(playMs - playMs / 2));
        heard += Position(h) - seekTo;
    } else if (option == "halve") {
        // Once half a second has been heard (a null sink may start the stream late).
        const auto started = std::chrono::steady_clock::now();
        while (Position(h) < 0.5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::printf("position at the volume change: %.3f s\n", Position(h));
        BASS_ChannelSetAttribute(h, QUIB_ATTRIB_VOL, 0.5f);
        std::this_thread::sleep_until(started + std::chrono::milliseconds(playMs));
        heard = Position(h);
    } else if (option == "mute") {
        // Silent from 0.5 s to 1 s of what was heard; the position reported leaves out
        // the silence, which is reported apart.
        const auto started = std::chrono::steady_clock::now();
        while (Position(h) < 0.5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const double muted = Position(h);
        BASS_ChannelSetAttribute(h, QUIB_ATTRIB_VOL, 0.0f);
        while (Position(h) < 1.0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const double silence = Position(h) - muted;
        BASS_ChannelSetAttribute(h, QUIB_ATTRIB_VOL, 1.0f);
        std::printf("silence: %.3f s\n", silence);
        std::this_thread::sleep_until(started + std::chrono::milliseconds(playMs));
        heard = Position(h) - silence;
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

// Seconds from the first loud sample to where the sound falls to half (a 10 ms window
// whose peak is below 3/4 of the one 100 ms in); -1 if it does not.
double HalvedAt(const int16_t* samples, size_t frames) {
    constexpr size_t kWindow = 441;
    size_t first = 0;
    while (first < frames && std::abs(int(samples[2 * first])) <= 1000)
        ++first;
    const auto peak = [&](size_t from) {
        int p = 0;
        for (size_t f = from; f < std::min(frames, from + kWindow); ++f)
            p = std::max({p, std::abs(int(samples[2 * f])), std::abs(int(samples[2 * f + 1]))});
        return p;
    };
    const int reference = peak(first + 4410);
    for (size_t w = first + 8820; w + kWindow <= frames; w += kWindow) {
        if (peak(w) < reference * 3 / 4)
            return double(w - first) / 44100;
    }
    return -1;
}

// A volume change is heard within this of the position at which it was made.
constexpr double kMaxVolumeDelaySeconds = 0.04;

int Analyse(const char* raw, int playMs, int quietMs, double heard, double change, double silence) {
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
        if (silence < 0 && gap > kMaxGapSeconds) {
            std::printf("FAIL: a gap of silence inside the sound\n");
            return 1;
        }
        if (silence >= 0 && std::abs(gap - silence) > kMaxVolumeDelaySeconds) {
            std::printf("FAIL: the silence heard is not the %.3f s it was made\n", silence);
            return 1;
        }
        if (sound < heard - 0.01 || sound > heard + kMaxHeldSeconds) {
            std::printf("FAIL: the position at stop is not what was heard\n");
            return 1;
        }
    }
    if (change >= 0) {
        const double halved = HalvedAt(samples, frames);
        std::printf("volume halved at %.3f s of the sound, changed at position %.3f s\n", halved,
                    change);
        if (halved < change - 0.01 || halved > change + kMaxVolumeDelaySeconds) {
            std::printf("FAIL: the volume change was not heard at once\n");
            return 1;
        }
    }
    std::printf("OK\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc > 8) {
        std::fprintf(stderr,
                     "usage: %s play FILE PLAY_MS QUIET_MS [seek=S|after=FILE|halve|mute]\n"
                     "       %s analyse RAW PLAY_MS QUIET_MS [HEARD_S [CHANGE_S [SILENCE_S]]]\n",
                     argv[0], argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const int playMs = std::atoi(argv[3]);
    const int quietMs = std::atoi(argv[4]);
    if (mode == "play")
        return Play(argv[2], playMs, quietMs, argc > 5 ? argv[5] : "");
    const double heard = argc > 5 ? std::atof(argv[5]) : -1.0;
    const double change = argc > 6 && *argv[6] ? std::atof(argv[6]) : -1.0;
    const double silence = argc > 7 && *argv[7] ? std::atof(argv[7]) : -1.0;
    return Analyse(argv[2], playMs, quietMs, heard, change, silence);
}
