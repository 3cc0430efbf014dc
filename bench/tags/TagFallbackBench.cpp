// The title read of files whose tags only TagLib reads (ID3v2-only MP3s,
// FLAC, Opus), against the bare open-measure-free of the audio library that
// every intake makes, over 1000 copies of a 30 s file of each kind. The two
// run file by file in turns, each first on every other file, so that both
// see the same machine state; one warm-up round, then the median of seven.
// The tags' share of a file's intake is title / (bare open + title); the
// goal is under 20 %.

#include "bench/Median.h"
#include "platform/audio/quibaudio.h"
#include "playlist/TrackText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 1000;
constexpr int kRounds = 7;
constexpr double kGoal = 0.20;

// What the intake asks of the audio library, and nothing else.
bool BareOpen(const std::string& path) {
    const QuibHandle handle = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
    if (handle == 0)
        return false;
    QuibChannelInfo info{};
    BASS_ChannelGetInfo(handle, &info);
    const QuibBytes length = BASS_ChannelGetLength(handle, QUIB_POS_BYTE);
    volatile double seconds = BASS_ChannelBytes2Seconds(handle, static_cast<std::int64_t>(length));
    volatile QuibBytes size = BASS_StreamGetFilePosition(handle, QUIB_FILEPOS_END);
    (void)seconds;
    (void)size;
    BASS_StreamFree(handle);
    return true;
}

double SecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct TRound {
    double Bare = 0;
    double Title = 0;
    bool Ok = true;
};

TRound PairedRound(const std::vector<std::string>& files, const std::string& expected) {
    TRound round;
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto bare = [&] { round.Ok = BareOpen(files[i]) && round.Ok; };
        auto title = [&] { round.Ok = quib::GetTrackTitle(files[i]) == expected && round.Ok; };
        if (i % 2 == 0) {
            round.Bare += SecondsOf(bare);
            round.Title += SecondsOf(title);
        } else {
            round.Title += SecondsOf(title);
            round.Bare += SecondsOf(bare);
        }
    }
    return round;
}

using quibbench::Median;

std::vector<std::string> Copies(const fs::path& source, const fs::path& folder) {
    fs::create_directories(folder);
    std::vector<std::string> files;
    for (int i = 0; i < kFiles; ++i) {
        const fs::path copy = folder / (std::to_string(i) + source.extension().string());
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        files.push_back(copy.string());
    }
    return files;
}

} // namespace

int main() {
    if (!BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "bench_tag_fallback: the audio library did not start: %s\n",
                     QuibAudio_LastError());
        return 1;
    }
    const fs::path media = QUIB_TAG_BENCH_MEDIA;
    const fs::path scratch = fs::temp_directory_path() / "quib-bench-tag-fallback";
    bool allOk = true;
    bool allMet = true;
    std::printf("%-12s %14s %14s %10s %12s\n", "kind", "bare open f/s", "title f/s", "title/open",
                "of intake");
    for (const char* name : {"id3v2.mp3", "tagged.flac", "tagged.opus"}) {
        const auto files = Copies(media / name, scratch / name);
        PairedRound(files, "Группа - Песня");
        std::vector<double> bare, title;
        bool ok = true;
        for (int round = 0; round < kRounds; ++round) {
            const TRound r = PairedRound(files, "Группа - Песня");
            bare.push_back(r.Bare);
            title.push_back(r.Title);
            ok = ok && r.Ok;
        }
        const double b = Median(bare), t = Median(title);
        const double share = t / (b + t);
        const bool met = share < kGoal;
        std::printf("%-12s %14.0f %14.0f %9.1f%% %11.1f%%  %s%s\n", name, kFiles / b, kFiles / t,
                    t / b * 100, share * 100, met ? "under 20 %" : "OVER 20 %",
                    ok ? "" : "  (some titles were wrong)");
        allOk = allOk && ok;
        allMet = allMet && met;
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    BASS_Free();
    return allOk && allMet ? 0 : 1;
}
