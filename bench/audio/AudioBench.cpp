// Figures of the audio library against goals, each measured in this run:
// decoding speed against the ffmpeg tool on the same files, mixing cost,
// open cost, play latency and memory per stream. Long media are made with
// ffmpeg in build/bench-media/ on the first run.
#include "platform/audio/quibaudio.h"
#include "platform/audio/quibaudio_null.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kMediaDir = QUIB_BINARY_DIR "/bench-media/";

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

int Run(const std::string& command) {
    return std::system(command.c_str());
}

// A stereo chirp-and-tone mix of `seconds` in the given format.
std::string MusicFile(const std::string& ext, const std::string& codec, int seconds = 180) {
    const std::string path = kMediaDir + "music-" + std::to_string(seconds) + "s." + ext;
    if (!Exists(path)) {
        Run("mkdir -p " + kMediaDir);
        Run("ffmpeg -nostdin -loglevel error -y -f lavfi -i "
            "\"aevalsrc=0.4*sin(2*PI*(200+20*t)*t)+0.2*sin(2*PI*3000*t)|"
            "0.4*sin(2*PI*(300+15*t)*t):s=44100:d=" +
            std::to_string(seconds) + "\" " + codec + " " + path);
    }
    return path;
}

double FfmpegDecodeSeconds(const std::string& path) {
    const auto start = Clock::now();
    Run("ffmpeg -nostdin -loglevel error -threads 1 -i " + path + " -f null - ");
    return Seconds(Clock::now() - start);
}

double LibraryDecodeSeconds(const std::string& path) {
    const QuibHandle h = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
    if (!h)
        return -1;
    const auto start = Clock::now();
    BASS_ChannelPlay(h, 0);
    while (BASS_ChannelIsActive(h) == QUIB_ACTIVE_PLAYING)
        QuibNull_Render(16384);
    const double s = Seconds(Clock::now() - start);
    BASS_StreamFree(h);
    return s;
}

void DecodeSpeed() {
    std::printf("decode speed (180 s files, library through the null output vs ffmpeg -f null):\n");
    const struct {
        const char* ext;
        const char* codec;
    } formats[] = {{"mp3", "-c:a libmp3lame -b:a 192k"},
                   {"ogg", "-c:a libvorbis -q:a 5"},
                   {"wma", "-c:a wmav2 -b:a 192k"},
                   {"aac", "-c:a aac -b:a 192k -f adts"}};
    for (const auto& f : formats) {
        const std::string path = MusicFile(f.ext, f.codec);
        const std::string tiny = MusicFile(f.ext, f.codec, 1);
        double best[3] = {1e9, 1e9, 1e9};
        for (int i = 0; i < 3; ++i) {
            best[0] = std::min(best[0], FfmpegDecodeSeconds(path));
            best[1] = std::min(best[1], LibraryDecodeSeconds(path));
            best[2] = std::min(best[2], FfmpegDecodeSeconds(tiny));
        }
        // The tool's own start-up (measured on a 1 s file) is left out too.
        const double ffmpegDecode = std::max(best[0] - best[2], 1e-6);
        std::printf("  %-4s ffmpeg %.3f s (%.3f s without its start-up)  library %.3f s  speed "
                    "%.2fx ffmpeg's, %.2fx without start-up (goal >= 0.9)\n",
                    f.ext, best[0], ffmpegDecode, best[1], best[0] / best[1],
                    ffmpegDecode / best[1]);
    }
}

void SeekCost() {
    std::printf("far seek (to 170 s of a fresh 180 s stream) until its first block is mixed:\n");
    const char* files[] = {"music-180s.mp3", "music-180s.ogg", "music-180s.wma", "music-180s.aac"};
    for (const char* name : files) {
        const std::string path = kMediaDir + name;
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const QuibHandle h = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
            QuibChannelInfo info{};
            BASS_ChannelGetInfo(h, &info);
            const auto start = Clock::now();
            BASS_ChannelSetPosition(h, QuibBytes(170) * info.freq * info.chans * 2, QUIB_POS_BYTE);
            BASS_ChannelPlay(h, 0);
            QuibNull_Render(1024); // waits for the decoder like an ideal device
            best = std::min(best, Seconds(Clock::now() - start) * 1000.0);
            BASS_StreamFree(h);
        }
        std::printf("  %-16s %.1f ms\n", name, best);
    }
}

void MixingCost() {
    const std::string a = MusicFile("mp3", "-c:a libmp3lame -b:a 192k");
    const std::string b = MusicFile("ogg", "-c:a libvorbis -q:a 5");
    const QuibHandle playing = BASS_StreamCreateFile(0, a.c_str(), 0, 0, 0);
    const QuibHandle fading = BASS_StreamCreateFile(0, b.c_str(), 0, 0, 0);
    BASS_ChannelPlay(playing, 0);
    BASS_ChannelPlay(fading, 0);
    QuibNull_Render(44100);
    constexpr int kTicks = 50 * 20; // 20 s of audio in 20 ms steps
    float spectrum[512];
    int16_t wave[1024];
    uint32_t sink = 0;
    const double cpu0 = ThreadCpuSeconds();
    const double process0 = ProcessCpuSeconds();
    for (int tick = 0; tick < kTicks; ++tick) {
        // The fading stream goes down and up again, like repeated fades.
        BASS_ChannelSetAttribute(fading, QUIB_ATTRIB_VOL, float(49 - tick % 50) / 49.0f);
        QuibNull_Render(882);
        sink += BASS_ChannelGetLevel(playing);
        sink += BASS_ChannelGetData(playing, spectrum, QUIB_DATA_FFT1024);
        sink += BASS_ChannelGetData(playing, wave, sizeof wave);
    }
    const double audioSeconds = kTicks * 0.02;
    const double mix = ThreadCpuSeconds() - cpu0;
    const double all = ProcessCpuSeconds() - process0;
    std::printf("mixing 2 streams (one fading) + level/FFT/data 50x/s: %.3f %% of a core per "
                "second of audio (goal < 0.5 %%); with decoding %.3f %%  [%u]\n",
                100.0 * mix / audioSeconds, 100.0 * all / audioSeconds, sink & 1);
    BASS_StreamFree(playing);
    BASS_StreamFree(fading);
}

void OpenCost() {
    std::printf("open + info + length + free, warm, median of 200:\n");
    const char* files[] = {"music-180s.mp3", "music-180s.ogg", "music-180s.wma"};
    for (const char* name : files) {
        const std::string path = kMediaDir + name;
        std::vector<double> times;
        for (int i = 0; i < 201; ++i) {
            const auto start = Clock::now();
            const QuibHandle h = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
            QuibChannelInfo info{};
            BASS_ChannelGetInfo(h, &info);
            const QuibBytes length = BASS_ChannelGetLength(h, QUIB_POS_BYTE);
            BASS_ChannelBytes2Seconds(h, int64_t(length));
            BASS_StreamGetFilePosition(h, QUIB_FILEPOS_END);
            BASS_StreamFree(h);
            if (i > 0)
                times.push_back(Seconds(Clock::now() - start) * 1000.0);
        }
        std::sort(times.begin(), times.end());
        std::printf("  %-16s median %.3f ms  p90 %.3f ms (goal median < 1 ms)\n", name,
                    times[times.size() / 2], times[times.size() * 9 / 10]);
    }
}

void PlayLatency() {
    QuibNull_SetManualClock(0);
    const std::string path = kMediaDir + "music-180s.mp3";
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        const QuibHandle h = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
        QuibNull_StartCapture(44100);
        std::vector<float> block(2 * 44100);
        const auto start = Clock::now();
        BASS_ChannelPlay(h, 0);
        double latency = -1;
        while (latency < 0 && Clock::now() - start < std::chrono::seconds(1)) {
            const uint32_t n = QuibNull_TakeCapture(block.data(), 44100);
            for (uint32_t k = 0; k < 2 * n; ++k) {
                if (block[k] != 0.0f) {
                    latency = Seconds(Clock::now() - start) * 1000.0;
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        times.push_back(latency);
        BASS_StreamFree(h);
    }
    std::sort(times.begin(), times.end());
    std::printf("play to first frame handed to the output (real-time null clock, 10 ms blocks, "
                "new stream): median %.2f ms, max %.2f ms (goal < 30 ms)\n",
                times[times.size() / 2], times.back());
    QuibNull_SetManualClock(1);
}

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

void MemoryPerStream() {
    const std::string path = kMediaDir + "music-180s.mp3";
    constexpr int kStreams = 40;
    std::vector<QuibHandle> handles;
    const long unopened = ResidentKiB();
    for (int i = 0; i < kStreams; ++i)
        handles.push_back(BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0));
    std::printf("memory per open stream never played: %.0f KiB\n",
                double(ResidentKiB() - unopened) / kStreams);
    for (QuibHandle h : handles)
        BASS_StreamFree(h);
    handles.clear();
    const long before = ResidentKiB();
    for (int i = 0; i < kStreams; ++i) {
        const QuibHandle h = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
        BASS_ChannelPlay(h, 0); // the decoder fills its buffers
        handles.push_back(h);
    }
    QuibNull_Render(4410);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (QuibHandle h : handles)
        BASS_ChannelStop(h);
    const long after = ResidentKiB();
    std::printf("memory per open, decoding stream: %.0f KiB (goal < 2048 KiB)\n",
                double(after - before) / kStreams);
    for (QuibHandle h : handles)
        BASS_StreamFree(h);
}

} // namespace

int main() {
    if (!BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "cannot initialise the audio library: %s\n", QuibAudio_LastError());
        return 1;
    }
    QuibNull_SetManualClock(1);
    DecodeSpeed();
    SeekCost();
    MixingCost();
    OpenCost();
    PlayLatency();
    MemoryPerStream();
    BASS_Free();
    return 0;
}
