// Figures of the audio library against goals, each beside a reference measured in this run:
// decoding speed against the ffmpeg tool on the same files (interleaved rounds, medians, a
// verdict), far seeks against a start from the beginning, mixing against the decoding it feeds on,
// opening against reading the file's head, play latency against a resumed stream and memory per
// stream against its buffers. Long media are made with ffmpeg in build/bench-media/ on the first
// run.
#include "bench/Median.h"
#include "platform/audio/quibaudio.h"
#include "platform/audio/quibaudio_null.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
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

using quibbench::Median;

// Wall and CPU seconds of one run of a decoder.
struct Cost {
    double wall = -1; // -1: the run failed
    double cpu = 0;
    double ownClock = -1; // ffmpeg: its -benchmark rtime, the decode loop without start-up
    double seconds = 0;   // ffmpeg: the audio it wrote, in seconds at 44.1 kHz 16-bit stereo
};

double Seconds(const timeval& tv) {
    return double(tv.tv_sec) + tv.tv_usec * 1e-6;
}

// What ffmpeg printed to stderr, read to its end.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    return text;
}

// "bench: utime=0.036s stime=0.016s rtime=0.052s": rtime, or -1.
double BenchmarkRtime(const std::string& log) {
    const size_t at = log.find("rtime=");
    return at == std::string::npos ? -1.0 : std::atof(log.c_str() + at + 6);
}

// "audio:31008kB": the seconds of 44.1 kHz 16-bit stereo the null muxer took.
double AudioSeconds(const std::string& log) {
    const size_t at = log.find("audio:");
    return at == std::string::npos ? 0.0 : std::atof(log.c_str() + at + 6) * 1024.0 / (44100 * 4);
}

// One ffmpeg run decoding `path` to nothing on one thread, its own start-up included: the
// process is started directly (no shell), its CPU time is what wait4 reports for it, and
// -benchmark makes it time its decode loop itself (printed at the info level, so every run
// prints its stream summary too).
Cost FfmpegCost(const std::string& path) {
    const char* argv[] = {"ffmpeg",   "-nostdin", "-hide_banner", "-nostats",   "-benchmark",
                          "-threads", "1",        "-i",           path.c_str(), "-f",
                          "null",     "-",        nullptr};
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, "ffmpeg", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    const std::string log = spawned == 0 ? ReadAll(fds[0]) : std::string();
    ::close(fds[0]);
    if (spawned != 0)
        return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {Seconds(Clock::now() - start), Seconds(usage.ru_utime) + Seconds(usage.ru_stime),
            BenchmarkRtime(log), AudioSeconds(log)};
}

// The library decoding and mixing the whole file on the manual null clock, from the open to
// the end (the stream's own set-up, its decoder thread's start included, once); CPU time is the
// whole process's (decoder thread and mixing). Failed when it did not deliver every frame (its
// length at the end is the frames it delivered).
Cost LibraryCost(const std::string& path, double expectSeconds) {
    const double cpu0 = ProcessCpuSeconds();
    const auto start = Clock::now();
    const QuibHandle h = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
    if (!h)
        return {};
    BASS_ChannelPlay(h, 0);
    while (BASS_ChannelIsActive(h) == QUIB_ACTIVE_PLAYING)
        QuibNull_Render(16384);
    const Cost cost{Seconds(Clock::now() - start), ProcessCpuSeconds() - cpu0};
    const QuibBytes length = BASS_ChannelGetLength(h, QUIB_POS_BYTE);
    const bool whole =
        BASS_ChannelGetPosition(h, QUIB_POS_BYTE) == length &&
        std::abs(BASS_ChannelBytes2Seconds(h, int64_t(length)) - expectSeconds) < 0.1;
    BASS_StreamFree(h);
    return whole ? cost : Cost{};
}

struct Format {
    const char* ext;
    const char* codec;
};

constexpr Format kFormats[] = {{"mp3", "-c:a libmp3lame -b:a 192k"},
                               {"ogg", "-c:a libvorbis -q:a 5"},
                               {"wma", "-c:a wmav2 -b:a 192k"},
                               {"m4a", "-c:a aac -b:a 192k"},
                               {"wav", "-c:a pcm_s16le"},
                               {"aac", "-c:a aac -b:a 192k -f adts"},
                               {"flac", "-c:a flac"}};
constexpr int kDecodeRounds = 15;
constexpr double kDecodeGoal = 0.9;
constexpr int kLongSeconds = 180;
constexpr int kShortSeconds = 1;

// Formats named in QUIB_BENCH_FORMATS (a comma-separated list of extensions), every one without.
std::vector<Format> ChosenFormats() {
    const char* chosen = std::getenv("QUIB_BENCH_FORMATS");
    std::vector<Format> formats;
    for (const Format& f : kFormats)
        if (!chosen || ("," + std::string(chosen) + ",").find("," + std::string(f.ext) + ",") !=
                           std::string::npos)
            formats.push_back(f);
    return formats;
}

// The first and third quartile of a few values.
std::pair<double, double> Quartiles(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty())
        return {0, 0};
    return {v[(v.size() - 1) / 4], v[(v.size() - 1) * 3 / 4]};
}

std::vector<double> Ratios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        r.push_back(a[i] / std::max(b[i], 1e-9));
    return r;
}

// Against `ffmpeg -threads 1 -f null` on the same file, in interleaved rounds: each round runs
// ffmpeg on the 180 s file and on a 1 s file of the same format (its start-up: exec,
// libraries, probe, the first second), and the library on the 180 s file. ffmpeg's net time
// is the difference, counted for the 179 s it covers and scaled to 180 s; the library's time
// is all of its work from the open, which is not subtracted. Wall and CPU time are compared
// each by the medians of the rounds (the quartiles of the rounds' own ratios beside them), and
// ffmpeg's own clock of its decode loop (-benchmark rtime, no start-up in it) is a second
// reference that needs no subtraction.
void DecodeSpeed() {
    std::printf("decode speed, %d s files, median of %d interleaved rounds; the library through "
                "the null output, from the open; ffmpeg -threads 1 -f null net of its start-up "
                "(a %d s file per round); speed = ffmpeg's time / the library's [quartiles of "
                "the rounds]:\n",
                kLongSeconds, kDecodeRounds, kShortSeconds);
    std::vector<std::string> failing;
    constexpr double kScale = double(kLongSeconds) / (kLongSeconds - kShortSeconds);
    for (const Format& f : ChosenFormats()) {
        const std::string path = MusicFile(f.ext, f.codec, kLongSeconds);
        const std::string tiny = MusicFile(f.ext, f.codec, kShortSeconds);
        std::vector<double> netWall, netCpu, ownClock, libWall, libCpu, startup;
        bool whole = true;
        for (int round = 0; round < kDecodeRounds; ++round) {
            const Cost full = FfmpegCost(path);
            const Cost start = FfmpegCost(tiny);
            const Cost lib = LibraryCost(path, kLongSeconds);
            // Both sides decode the whole file: the library's length at the end is what it
            // delivered, ffmpeg's summary says how much audio it wrote.
            whole = whole && full.wall > 0 && start.wall > 0 && lib.wall > 0 &&
                    std::abs(full.seconds - kLongSeconds) < 0.1 &&
                    std::abs(start.seconds - kShortSeconds) < 0.1;
            netWall.push_back(std::max(full.wall - start.wall, 1e-6) * kScale);
            netCpu.push_back(std::max(full.cpu - start.cpu, 1e-6) * kScale);
            ownClock.push_back(full.ownClock);
            startup.push_back(start.wall);
            libWall.push_back(lib.wall);
            libCpu.push_back(lib.cpu);
        }
        const double wallRatio = Median(netWall) / Median(libWall);
        const double cpuRatio = Median(netCpu) / Median(libCpu);
        const double ownRatio = Median(ownClock) / Median(libWall);
        if (!whole || wallRatio < kDecodeGoal)
            failing.push_back(f.ext);
        const auto [wallLow, wallHigh] = Quartiles(Ratios(netWall, libWall));
        const auto [cpuLow, cpuHigh] = Quartiles(Ratios(netCpu, libCpu));
        std::printf("  %-4s wall: ffmpeg %.3f s net (start-up %.3f s), library %.3f s, speed "
                    "%.2fx [%.2f-%.2f]; ffmpeg's own clock %.3f s, speed %.2fx  |  cpu: ffmpeg "
                    "%.3f s net, library %.3f s, speed %.2fx [%.2f-%.2f]%s\n",
                    f.ext, Median(netWall), Median(startup), Median(libWall), wallRatio, wallLow,
                    wallHigh, Median(ownClock), ownRatio, Median(netCpu), Median(libCpu), cpuRatio,
                    cpuLow, cpuHigh, whole ? "" : "  (NOT every frame decoded)");
    }
    std::string list;
    for (const std::string& ext : failing)
        list += " " + ext;
    std::printf("decode verdict: %s (goal: wall speed >= %.1fx ffmpeg's net time for each "
                "format)\n",
                failing.empty() ? "every format meets the goal"
                                : ("below the goal:" + list).c_str(),
                kDecodeGoal);
}

// QUIB_BENCH_PROFILE=N: only the library's decode of the chosen formats, N times each, for a
// profiler to look at without ffmpeg's runs.
void DecodeForProfile(int rounds) {
    for (const Format& f : ChosenFormats()) {
        const std::string path = MusicFile(f.ext, f.codec, kLongSeconds);
        std::vector<double> wall, cpu;
        for (int round = 0; round < rounds; ++round) {
            const Cost c = LibraryCost(path, kLongSeconds);
            wall.push_back(c.wall);
            cpu.push_back(c.cpu);
        }
        std::printf("  %-4s library wall %.3f s, cpu %.3f s (median of %d)\n", f.ext, Median(wall),
                    Median(cpu), rounds);
    }
}

// Milliseconds from a fresh stream's first play (after a seek to `seconds`) until its first
// block is mixed on the manual clock, which waits for the decoder like an ideal device.
double FirstBlockMilliseconds(const std::string& path, int seconds) {
    const QuibHandle h = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
    QuibChannelInfo info{};
    BASS_ChannelGetInfo(h, &info);
    const auto start = Clock::now();
    if (seconds > 0)
        BASS_ChannelSetPosition(h, QuibBytes(seconds) * info.freq * info.chans * 2, QUIB_POS_BYTE);
    BASS_ChannelPlay(h, 0);
    QuibNull_Render(1024);
    const double ms = Seconds(Clock::now() - start) * 1000.0;
    BASS_StreamFree(h);
    return ms;
}

// A far seek against the same fresh stream started from its beginning, interleaved, medians
// of 5: what reaching 170 s adds to the first sound.
void SeekCost() {
    std::printf("far seek (to 170 s of a fresh 180 s stream) until its first block is mixed, vs "
                "the first block from the start (median of 5, interleaved):\n");
    for (const Format& f : kFormats) {
        const std::string path = kMediaDir + "music-180s." + f.ext;
        std::vector<double> far, start;
        for (int i = 0; i < 5; ++i) {
            far.push_back(FirstBlockMilliseconds(path, 170));
            start.push_back(FirstBlockMilliseconds(path, 0));
        }
        std::printf("  %-4s seek %.1f ms  start %.1f ms  ratio %.1f\n", f.ext, Median(far),
                    Median(start), Median(far) / std::max(Median(start), 0.01));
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
    // The reference: the decoder threads' work for the same audio, measured meanwhile.
    const double decode = std::max(all - mix, 1e-9);
    std::printf("mixing 2 streams (one fading) + level/FFT/data 50x/s: %.3f %% of a core per "
                "second of audio (goal < 0.5 %%); decoding the two meanwhile %.3f %%, ratio "
                "%.2f  [%u]\n",
                100.0 * mix / audioSeconds, 100.0 * decode / audioSeconds, mix / decode, sink & 1);
    BASS_StreamFree(playing);
    BASS_StreamFree(fading);
}

// The reference for an open: reading the file's first 64 KiB (what the library's probe reads
// at least) through open, read and close.
double HeadReadMilliseconds(const std::string& path) {
    static std::vector<char> buffer(64 * 1024);
    const auto start = Clock::now();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        ::close(fd);
    }
    return Seconds(Clock::now() - start) * 1000.0;
}

void OpenCost() {
    std::printf("open + info + length + free, warm, median of 200, vs reading the file's first "
                "64 KiB, interleaved:\n");
    const char* files[] = {"music-180s.mp3", "music-180s.ogg", "music-180s.wma",
                           "music-180s.m4a", "music-180s.wav", "music-180s.flac"};
    for (const char* name : files) {
        const std::string path = kMediaDir + name;
        std::vector<double> times, reads;
        for (int i = 0; i < 201; ++i) {
            if (i > 0)
                reads.push_back(HeadReadMilliseconds(path));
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
        const double read = Median(reads);
        std::sort(times.begin(), times.end());
        std::printf("  %-16s median %.3f ms  p90 %.3f ms (goal median < 1 ms); head read %.3f ms, "
                    "ratio %.1f\n",
                    name, times[times.size() / 2], times[times.size() * 9 / 10], read,
                    times[times.size() / 2] / std::max(read, 1e-6));
    }
}

// Milliseconds from BASS_ChannelPlay until the null output has mixed a sounding frame.
double FirstSoundMilliseconds(QuibHandle h) {
    static std::vector<float> block(2 * 44100);
    QuibNull_StartCapture(44100);
    const auto start = Clock::now();
    BASS_ChannelPlay(h, 0);
    while (Clock::now() - start < std::chrono::seconds(1)) {
        const uint32_t n = QuibNull_TakeCapture(block.data(), 44100);
        for (uint32_t k = 0; k < 2 * n; ++k)
            if (block[k] != 0.0f)
                return Seconds(Clock::now() - start) * 1000.0;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return -1;
}

// A new stream against the reference of a stream whose decoder already holds its buffers (a
// resume after a stop): the difference is what opening the decoder costs the first sound.
void PlayLatency() {
    QuibNull_SetManualClock(0);
    const std::string path = kMediaDir + "music-180s.mp3";
    std::vector<double> fresh, warm;
    for (int i = 0; i < 20; ++i) {
        const QuibHandle h = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
        fresh.push_back(FirstSoundMilliseconds(h));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        BASS_ChannelStop(h);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        warm.push_back(FirstSoundMilliseconds(h));
        BASS_StreamFree(h);
    }
    std::printf("play to first frame handed to the output (real-time null clock, 10 ms blocks): "
                "new stream median %.2f ms, max %.2f ms (goal < 30 ms); resumed stream %.2f ms, "
                "ratio %.2f\n",
                Median(fresh), *std::max_element(fresh.begin(), fresh.end()), Median(warm),
                Median(fresh) / std::max(Median(warm), 0.01));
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
    const double perStream = double(after - before) / kStreams;
    for (QuibHandle h : handles)
        BASS_StreamFree(h);
    // The reference: the buffers a decoding stream must hold, allocated and touched directly
    // (16 chunks of 2048 16-bit stereo frames, a 16-bit stereo history of 1 s beyond them).
    constexpr size_t kBufferBytes =
        16 * 2048 * 2 * sizeof(int16_t) + (44100 + 16 * 2048) * 2 * sizeof(int16_t);
    const long plain = ResidentKiB();
    std::vector<std::vector<char>> buffers;
    for (int i = 0; i < kStreams; ++i)
        buffers.emplace_back(kBufferBytes, char(i + 1));
    const double reference = double(ResidentKiB() - plain) / kStreams;
    std::printf("memory per open, decoding stream: %.0f KiB (goal < 2048 KiB); its buffers alone "
                "%.0f KiB, ratio %.2f\n",
                perStream, reference, perStream / std::max(reference, 1.0));
}

} // namespace

int main() {
    if (!BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "cannot initialise the audio library: %s\n", QuibAudio_LastError());
        return 1;
    }
    QuibNull_SetManualClock(1);
    if (const char* profile = std::getenv("QUIB_BENCH_PROFILE")) {
        DecodeForProfile(std::max(1, std::atoi(profile)));
        BASS_Free();
        return 0;
    }
    DecodeSpeed();
    if (std::getenv("QUIB_BENCH_DECODE_ONLY")) {
        BASS_Free();
        return 0;
    }
    SeekCost();
    MixingCost();
    OpenCost();
    PlayLatency();
    MemoryPerStream();
    BASS_Free();
    return 0;
}
