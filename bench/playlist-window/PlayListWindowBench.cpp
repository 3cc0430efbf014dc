// The playlist window's two repeated costs: painting a whole screen of rows, against the list
// box's own plain text rows, and building and setting the window's shape, against the same
// shape built by subtracting one pixel at a time from a region and set the same way.

#include "bench/gfx/RatioReport.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Application.h"
#include "playlist/PlayListState.h"
#include "playlist/PlayListWindow.h"
#include "skin/files/BandedBitmapLoader.h"
#include "skin/files/BitmapFiles.h"
#include "skin/files/ProgramFolder.h"

#include <QRegion>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace {

const std::string kProgram = QUIB_PROGRAM_DIR;

class NoMainWindow : public quib::PlayListHost {
public:
    gfx::Rect MainWindowBounds() const override { return gfx::Rect::FromSize(-3000, 0, 291, 135); }
    void SetInfoBar(int, const std::string&, int) override {}
    bool PlayFile(const std::string&) override { return false; }
    void OpenFiles() override {}
    void OpenFolder() override {}
    void ShowFileInfo(int) override {}
};

struct Fixture {
    Fixture() {
        state.programFolder = kProgram;
        state.model.NumberFormat = {".", ","};
        for (int i = 0; i < 40; ++i) {
            quib::MusicInfo* r = state.model.PlayListData.Slot(0, i);
            r->Title = "Исполнитель " + std::to_string(i) +
                       " - a title long enough to be cut "
                       "short with an ellipsis at the list's right edge";
            r->Time = "03:45";
            r->Size = "3.45";
            r->BitRate = 128;
            r->ChannelInfo.freq = 44100;
            state.model.AppendLine();
        }
        window = std::make_unique<quib::PlayListWindow>(state, host);
        window->Timer1().SetEnabled(false);
        window->RepaintCurrentList();
        state.model.CurrentTrack = 3;
        window->CurrentList()->SetItemIndex(5);
    }
    quib::PlayListState state;
    NoMainWindow host;
    std::unique_ptr<quib::PlayListWindow> window;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void PaintPlayListRows(benchmark::State& s) {
    quib::SkinListBox& list = *Shared().window->CurrentList();
    for (auto _ : s) {
        list.Repaint();
        benchmark::DoNotOptimize(list.Surface().Pixels().data());
    }
}

// The list box's own drawing: each row filled and its line written in one colour.
void PaintPlainRows(benchmark::State& s) {
    quib::SkinListBox& list = *Shared().window->CurrentList();
    auto handler = list.OnDrawItem;
    list.OnDrawItem = nullptr;
    for (auto _ : s) {
        list.Repaint();
        benchmark::DoNotOptimize(list.Surface().Pixels().data());
    }
    list.OnDrawItem = handler;
}

void BuildWindowRegion(benchmark::State& s) {
    for (auto _ : s)
        Shared().window->BuildWindowRegion();
}

// The same shape built the classic way: the same picture composed from the title and bottom
// strips over the whole window, a 1 x 1 rectangle subtracted for each key-coloured pixel of it
// (every column, every row), and the region set as the mask of a window of the same size.
void SubtractPixelByPixel(benchmark::State& s) {
    const gfx::Bitmap dock = quib::LoadBitmapFile(quib::SkinPath("PlsTopDock_skin.bmp"));
    gfx::Bitmap bottom;
    quib::LoadBitmapBanded(quib::SkinPath("PlsBottomBar_skin.bmp"), bottom);
    const int w = Shared().window->Width(), h = Shared().window->Height();
    const gfx::Pixel key = dock.At(0, 0);
    QWidget window;
    window.resize(w, h);
    for (auto _ : s) {
        gfx::Bitmap composed(w, h, key ^ 1u);
        gfx::Canvas canvas(composed);
        canvas.CopyRect({0, 0, w, dock.Height()}, dock, {0, 0, dock.Width(), dock.Height()});
        const int barTop = h - bottom.Height();
        canvas.CopyRect({0, barTop, w, h}, bottom, {0, 0, bottom.Width(), bottom.Height()});
        QRegion region(0, 0, w, h);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (composed.At(x, y) == key)
                    region -= QRegion(x, y, 1, 1);
        window.setMask(region);
        benchmark::DoNotOptimize(region.rectCount());
    }
}

BENCHMARK(PaintPlayListRows)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PaintPlainRows)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BuildWindowRegion)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SubtractPixelByPixel)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    quib::OverrideProgramFolder(kProgram);
    ui::Application app(argc, argv);
    const int result = gfxbench::RunAndPrintRatios(
        argc, argv,
        {{"a screen of playlist rows vs plain text rows", "PaintPlayListRows/real_time",
          "PaintPlainRows/real_time"},
         {"window shape in one pass vs pixel by pixel", "BuildWindowRegion/real_time",
          "SubtractPixelByPixel/real_time"}});
    Shared().window.reset();
    return result;
}
