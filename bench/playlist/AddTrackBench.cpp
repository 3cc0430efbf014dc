// AddTrack over 1000 copies of a 30 s file of each tagged kind, against the
// bare open-measure-free of the audio library on the same files in the same
// run; and the 1000 files taken in at once (AddTracks) against one by one. Warm cache: every pass
// runs once before it is timed; the best of seven rounds counts.

#include "playlist/AddTrack.h"
#include "playlist/TrackIntake.h"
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

QuibHandle Open(const std::string& path, const std::string& extension) {
    if (extension == ".wma")
        return BASS_WMA_StreamCreateFile(0, path.c_str(), 0, 0, 0);
    return BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
}

// What AddTrack asks of the library, and nothing else.
bool BareMeasure(const std::string& path, const std::string& extension) {
    QuibHandle handle = Open(path, extension);
    if (handle == 0)
        return false;
    QuibChannelInfo info{};
    BASS_ChannelGetInfo(handle, &info);
    QuibBytes length = BASS_ChannelGetLength(handle, QUIB_POS_BYTE);
    volatile double seconds = BASS_ChannelBytes2Seconds(handle, static_cast<std::int64_t>(length));
    volatile QuibBytes size = BASS_StreamGetFilePosition(handle, QUIB_FILEPOS_END);
    (void)seconds;
    (void)size;
    BASS_StreamFree(handle);
    return true;
}

int TitlesOf(const std::vector<std::string>& files) {
    int titled = 0;
    for (const auto& path : files)
        titled += !quib::GetTrackTitle(path).empty();
    return titled;
}

double SecondsOf(const std::function<void()>& work) {
    auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One round over all files. The bare open and AddTrack run file by file in
// turns, each first on every other file, so that both see the same machine
// state (the library's decoder threads, the caches, the clock rate).
struct TRound {
    double Bare = 0;
    double Add = 0;
    bool Ok = true;
};

TRound PairedRound(const std::vector<std::string>& files, const std::string& extension) {
    TRound round;
    quib::PlayListModel model;
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto bare = [&] { round.Ok = BareMeasure(files[i], extension) && round.Ok; };
        auto add = [&] {
            const int before = model.Count();
            quib::AddTrack(model, files[i], before);
            round.Ok = model.Count() == before + 1 && round.Ok;
        };
        if (i % 2 == 0) {
            round.Bare += SecondsOf(bare);
            round.Add += SecondsOf(add);
        } else {
            round.Add += SecondsOf(add);
            round.Bare += SecondsOf(bare);
        }
    }
    return round;
}

std::vector<std::string> Copies(const fs::path& source, const fs::path& folder) {
    fs::create_directories(folder);
    std::vector<std::string> files;
    for (int i = 0; i < kFiles; ++i) {
        fs::path copy = folder / (std::to_string(i) + source.extension().string());
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        files.push_back(copy.string());
    }
    return files;
}

// 1000 files taken in at once (measured on the intake's threads, stored in order) against the
// same files added one by one, interleaved rounds; the median of each.
void IntakeAgainstOneByOne(const std::vector<std::string>& files, const char* kind) {
    std::vector<double> parallel, serial;
    bool ok = true;
    for (int round = 0; round < kRounds; ++round) {
        quib::PlayListModel atOnce;
        parallel.push_back(SecondsOf([&] { quib::AddTracks(atOnce, files, [] {}); }));
        quib::PlayListModel oneByOne;
        serial.push_back(SecondsOf([&] {
            for (const std::string& file : files)
                quib::AddTrack(oneByOne, file, oneByOne.Count());
        }));
        ok = ok && atOnce.Count() == kFiles && oneByOne.Count() == kFiles;
    }
    std::sort(parallel.begin(), parallel.end());
    std::sort(serial.begin(), serial.end());
    const double p = parallel[parallel.size() / 2], s = serial[serial.size() / 2];
    std::printf("%-5s 1000 files at once %.3f s, one by one %.3f s, ratio %.2f%s\n", kind, p, s,
                p / s, ok ? "" : "  (some files failed)");
}

} // namespace

int main() {
    if (!BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr)) {
        std::fprintf(stderr, "bench_addtrack: the audio library did not start: %s\n",
                     QuibAudio_LastError());
        return 1;
    }
    const fs::path media = QUIB_BENCH_MEDIA;
    const fs::path scratch = fs::temp_directory_path() / "quib-bench-addtrack";
    bool allOk = true;
    // overhead: AddTrack against the bare open; tags: the title reads alone
    // against the bare open.
    std::printf("%-5s %14s %14s %10s %8s\n", "kind", "AddTrack f/s", "bare open f/s", "overhead",
                "tags");
    for (const char* kind : {"mp3", "ogg", "wma"}) {
        const fs::path source = media / (std::string("bench.") + kind);
        const auto files = Copies(source, scratch / kind);
        const std::string extension = quib::FileExtension(files.front());
        PairedRound(files, extension);
        TitlesOf(files);
        double bare = 1e300, add = 1e300, titles = 1e300;
        bool ok = true;
        for (int round = 0; round < kRounds; ++round) {
            const TRound r = PairedRound(files, extension);
            bare = std::min(bare, r.Bare);
            add = std::min(add, r.Add);
            ok = ok && r.Ok;
            titles = std::min(titles, SecondsOf([&] { ok = TitlesOf(files) == kFiles && ok; }));
        }
        std::printf("%-5s %14.0f %14.0f %9.1f%% %7.1f%%%s\n", kind, kFiles / add, kFiles / bare,
                    (add - bare) / bare * 100, titles / bare * 100,
                    ok ? "" : "  (some files failed)");
        allOk = allOk && ok;
        IntakeAgainstOneByOne(files, kind);
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    BASS_Free();
    return allOk ? 0 : 1;
}
