// The playlist window's two costs that grow with the list, at 10 000 rows: bringing the saved
// lists back at start, against making the same window with nothing kept; and one keystroke of
// the quick search (filtering and showing the matches), against a bare case-sensitive scan of
// the same titles for the same text. Rounds interleaved, medians; goals 50 ms and 10 ms.

#include "bench/Median.h"
#include "platform/ui/Application.h"
#include "playlist/PlayListStore.h"
#include "playlist/PlayListWindow.h"
#include "skin/files/ProgramFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kProgram = QUIB_PROGRAM_DIR;
constexpr int kRows = 10000;
constexpr int kRounds = 9;

// Stands in for the main window: it reports bounds far to the left of the screen origin and
// ignores every request, so no playback or dialog adds to the times.
class NoMainWindow : public quib::PlayListHost {
public:
    gfx::Rect MainWindowBounds() const override { return gfx::Rect::FromSize(-3000, 0, 291, 135); }
    void SetInfoBar(int, const std::string&, int) override {}
    bool PlayFile(const std::string&) override { return false; }
    void OpenFiles() override {}
    void OpenFolder() override {}
    void ShowFileInfo(int) override {}
};

// Row picks from these two lists with the literals 6 and 7, so a change in their length must be
// made there too.
const char* const kArtists[] = {"Кино", "ДДТ", "Аквариум", "Queen", "Radiohead", "Ария"};
const char* const kWords[] = {"звезда", "осень", "город", "night", "river", "ангел", "дорога"};

// Builds the same row for the same i. Row 100 is titled "Radiohead - город 100" and lies in
// /music/Radiohead/8/ as "100 звезда.mp3". Artist and word repeat together every 42 rows, but the
// number keeps each title and path distinct.
quib::MusicInfo Row(int i) {
    quib::MusicInfo r;
    const std::string artist = kArtists[i % 6];
    r.Title = artist + " - " + kWords[i % 7] + " " + std::to_string(i);
    r.FileName = "/music/" + artist + "/" + std::to_string(i / 12) + "/" + std::to_string(i) + " " +
                 kWords[(i / 7) % 7] + ".mp3";
    r.Time = "03:45";
    r.Format = "MP3";
    r.BitRate = 192;
    r.ChannelInfo.freq = 44100;
    r.FileBytes = 5400000 + i;
    // The LL suffix and a 64-bit field are needed for a value this large, far beyond 32 bits.
    r.ModifiedNs = 1700000000000000000LL + i;
    r.Album = kWords[(i / 3) % 7];
    return r;
}

using quibbench::Median;

// Times one call. What the work leaves in captured variables is destroyed later by the caller,
// outside the measured span.
double Ms(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Writes the saved session once and keeps it on disk for its own lifetime, so it must outlive
// RestoreAtStart.
struct Folder {
    Folder() {
        path = fs::temp_directory_path() / ("quib-manage-bench-" + std::to_string(::getpid()));
        // A process id can be reused, so a folder left by an earlier process is cleared first.
        fs::remove_all(path);
        quib::SavedSession session;
        quib::SavedPlayList& list = session.lists.emplace_back();
        list.name = "Default";
        for (int i = 0; i < kRows; ++i)
            list.records.push_back(Row(i));
        // An empty string means success; anything else is the message to print.
        const std::string problem = quib::SaveSession((path / "playlists").string(), session);
        if (!problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            std::exit(1);
        }
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

// The data folder decides what the window restores: Folder's path brings back the saved lists, and
// an empty one leaves nothing to bring back.
std::unique_ptr<quib::PlayListState> NewState(const std::string& dataFolder) {
    auto state = std::make_unique<quib::PlayListState>();
    state->programFolder = kProgram;
    state->model.NumberFormat = {".", ","};
    state->dataFolder = dataFolder;
    return state;
}

void RestoreAtStart(const Folder& folder) {
    NoMainWindow host;
    std::vector<double> restoring, empty;
    for (int round = 0; round < kRounds; ++round) {
        // Even rounds time the full window first, odd rounds the empty one, so neither gains
        // steadily from running second on warm caches.
        for (const bool kept : {round % 2 == 0, round % 2 != 0}) {
            // State and window are made afresh each time, and only the window's constructor is
            // timed. The window is declared after the state, so it is destroyed first.
            auto state = NewState(kept ? folder.path.string() + "/" : std::string());
            std::unique_ptr<quib::PlayListWindow> window;
            const double ms =
                Ms([&] { window = std::make_unique<quib::PlayListWindow>(*state, host); });
            // Without this check a restore that found no lists would pass as a very fast one.
            if (kept && state->model.Count() != kRows) {
                std::fprintf(stderr, "restored %d rows of %d\n", state->model.Count(), kRows);
                std::exit(1);
            }
            (kept ? restoring : empty).push_back(ms);
        }
    }
    // The goal applies to the difference, which is the cost of the lists alone: 62 ms with rows
    // and 20 ms without count as 42 ms and meet it.
    const double restore = Median(restoring), plain = Median(empty);
    std::printf("window with %d kept rows: %.2f ms; with none: %.2f ms; ratio %.2f\n", kRows,
                restore, plain, restore / plain);
    std::printf("restoring %d rows at start: %.2f ms (goal under 50 ms) %s\n", kRows,
                restore - plain, restore - plain < 50 ? "met" : "NOT MET");
}

void SearchKeystrokes() {
    NoMainWindow host;
    // With an empty data folder nothing is restored, so the rows are added straight to the model
    // before the window is made.
    auto state = NewState({});
    for (int i = 0; i < kRows; ++i)
        state->model.AppendItem(Row(i));
    quib::PlayListWindow window(*state, host);
    window.RepaintCurrentList();
    const std::string typed = "кино звезда 12";
    std::vector<std::string> steps;
    for (std::size_t n = 1; n <= typed.size(); ++n)
        if ((static_cast<unsigned char>(typed[n - 1]) & 0xC0) != 0x80 &&
            (n == typed.size() || (static_cast<unsigned char>(typed[n]) & 0xC0) != 0x80))
            steps.push_back(typed.substr(0, n));
    std::vector<double> keystroke, scan;
    // Collects the scan's hits and is printed at the end, so the compiler cannot remove the scan
    // as unused.
    std::size_t sink = 0;
    for (int round = 0; round < kRounds; ++round) {
        window.OpenQuickSearch();
        for (const std::string& text : steps) {
            // The change handler is called directly with the field as its argument, which puts its
            // work inside the timed span.
            keystroke.push_back(Ms([&] {
                window.SearchField().SetText(text);
                window.SearchField().OnChange(window.SearchField());
            }));
            // This is a floor for the cost, not the same search: find respects case, so the typed
            // "кино" does not match "Кино" in a title.
            scan.push_back(Ms([&] {
                for (const std::string& line : state->model.Lines(0))
                    sink += line.find(text) != std::string::npos;
            }));
        }
        window.CloseQuickSearch();
    }
    // The verdict below uses the slowest keystroke, not the median: a median of 1 ms with a first
    // keystroke of 12 ms is still NOT MET.
    const double key = Median(keystroke), bare = Median(scan);
    // The first keystroke also folds every row's title and path once.
    const double worst = *std::max_element(keystroke.begin(), keystroke.end());
    std::printf("quick search keystroke over %d rows: %.3f ms, the slowest (the first, which "
                "indexes) %.3f ms; bare scan %.3f ms; ratio %.1f (goal under 10 ms) %s [%zu]\n",
                kRows, key, worst, bare, key / bare, worst < 10 ? "met" : "NOT MET", sink % 2);
}

} // namespace

// The program folder and the Application come before any window is made. Missed goals are only
// printed and the exit status stays 0; a failed save or an incomplete restore ends the program
// with 1.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    quib::OverrideProgramFolder(kProgram);
    ui::Application app(argc, argv);
    const Folder folder;
    RestoreAtStart(folder);
    SearchKeystrokes();
    return 0;
}
