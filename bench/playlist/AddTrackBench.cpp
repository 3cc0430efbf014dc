// AddTrack over 1000 copies of a 30 s file of each tagged kind, against the
// bare open-measure-free of the audio library on the same files in the same
// run. Warm cache: every pass runs once before it is timed; the best of seven
// alternating rounds counts.

#include "playlist/AddTrack.h"
#include "playlist/TrackText.h"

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
int BareMeasure(const std::vector<std::string>& files, const std::string& extension) {
    int opened = 0;
    for (const auto& path : files) {
        QuibHandle handle = Open(path, extension);
        if (handle == 0)
            continue;
        QuibChannelInfo info{};
        BASS_ChannelGetInfo(handle, &info);
        QuibBytes length = BASS_ChannelGetLength(handle, QUIB_POS_BYTE);
        volatile double seconds =
            BASS_ChannelBytes2Seconds(handle, static_cast<std::int64_t>(length));
        volatile QuibBytes size = BASS_StreamGetFilePosition(handle, QUIB_FILEPOS_END);
        (void)seconds;
        (void)size;
        BASS_StreamFree(handle);
        ++opened;
    }
    return opened;
}

int TitlesOf(const std::vector<std::string>& files) {
    int titled = 0;
    for (const auto& path : files)
        titled += !quib::GetTrackTitle(path).empty();
    return titled;
}

int AddAll(const std::vector<std::string>& files) {
    quib::TPlayListModel model;
    for (const auto& path : files)
        quib::AddTrack(model, path, model.Count());
    return model.Count();
}

struct TBest {
    double Seconds = 1e300;
    bool Ok = true;

    void Time(const std::function<int()>& pass, int expected) {
        auto start = Clock::now();
        Ok = pass() == expected && Ok;
        Seconds = std::min(Seconds, std::chrono::duration<double>(Clock::now() - start).count());
    }
};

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
        auto bare = [&] { return BareMeasure(files, extension); };
        auto add = [&] { return AddAll(files); };
        auto titles = [&] { return TitlesOf(files); };
        bare();
        add();
        titles();
        // Rounds alternate so that both sides see the same machine load.
        TBest bareBest, addBest, titleBest;
        for (int round = 0; round < kRounds; ++round) {
            bareBest.Time(bare, kFiles);
            addBest.Time(add, kFiles);
            titleBest.Time(titles, kFiles);
        }
        const bool ok = bareBest.Ok && addBest.Ok && titleBest.Ok;
        std::printf("%-5s %14.0f %14.0f %9.1f%% %7.1f%%%s\n", kind, kFiles / addBest.Seconds,
                    kFiles / bareBest.Seconds,
                    (addBest.Seconds - bareBest.Seconds) / bareBest.Seconds * 100,
                    titleBest.Seconds / bareBest.Seconds * 100, ok ? "" : "  (some files failed)");
        allOk = allOk && ok;
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    BASS_Free();
    return allOk ? 0 : 1;
}
