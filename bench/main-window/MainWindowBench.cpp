// The main window's status tick (time, bit rate and sample rate, seek bar) while a track plays,
// against the bare copy of the face under the two displays that every tick makes anyway; and
// the window's shape, cut from the face in one pass.

#include "app/MainWindow.h"
#include "bench/gfx/RatioReport.h"
#include "platform/audio/quibaudio_null.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/KeyShape.h"
#include "platform/ui/Application.h"
#include "playlist/AddTrack.h"
#include "playlist/AdvanceRules.h"
#include "skin/controls/SkinBox.h"
#include "skin/controls/SkinPanel.h"
#include "skin/files/BitmapFiles.h"
#include "skin/files/ProgramFolder.h"

#include <cstdlib>
#include <memory>

namespace {

const std::string kProgram = QUIB_PROGRAM_DIR;
// The tone is read from the build tree, so it has to exist there before the benchmark runs.
const std::string kTrack = std::string(QUIB_BINARY_DIR) + "/test-media/tone-440-2s.mp3";

// A main window with one track playing, shared by all benchmarks. `state` is declared before
// `form` so that it is built first and outlives the window that was given it.
struct Fixture {
    Fixture() {
        // The steps depend on each other: the folder is set before the window is made from the
        // state, and the track must be in the model before CurrentItem(0) is asked for its file
        // name.
        state.programFolder = kProgram;
        form = std::make_unique<quib::MainWindow>(state);
        QuibNull_SetManualClock(1);
        quib::AddTrack(state.model, kTrack, 0);
        form->Engine().PlayFile(state.model.CurrentItem(0).FileName);
        QuibNull_Render(22050);
    }
    quib::SharedState state;
    std::unique_ptr<quib::MainWindow> form;
};

// Built at the first call, not at program start, because the window needs the ui::Application that
// main creates first.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void StatusTick(benchmark::State& s) {
    quib::MainWindow& form = *Shared().form;
    for (auto _ : s)
        form.RunStatusTick();
}

void StatusTickRemaining(benchmark::State& s) {
    quib::MainWindow& form = *Shared().form;
    // This click puts the time display into the mode to be measured, and the one after the loop
    // undoes it. The library may enter this function several times while choosing an iteration
    // count, and the window is shared, so each entry must leave the display as it found it.
    form.MainControlClick(form.TimeBox());
    for (auto _ : s)
        form.RunStatusTick();
    form.MainControlClick(form.TimeBox());
}

// What a tick costs at the least: the face put back under both displays.
void FaceRestoreOnly(benchmark::State& s) {
    quib::MainWindow& form = *Shared().form;
    const gfx::Bitmap& face = form.MainImg().Picture();
    for (auto _ : s) {
        // The positions and sizes are written out by hand, 169 x 15 and 52 x 8 pixels, so they
        // must follow the skin's layout if the displays move; otherwise the reference restores a
        // different area from the tick.
        gfx::Canvas time(form.TimeBox().Surface());
        time.CopyRect({0, 0, 169, 15}, face, gfx::Rect::FromSize(214, 57, 169, 15));
        gfx::Canvas bits(form.BitInfo().Surface());
        bits.CopyRect({0, 0, 52, 8}, face, gfx::Rect::FromSize(210, 37, 52, 8));
        benchmark::DoNotOptimize(form.TimeBox().Surface().At(0, 0));
    }
}

void CutShape(benchmark::State& s) {
    // The key colour is taken from the face's top left pixel. The count is passed to DoNotOptimize
    // so that the cutting is not discarded.
    const gfx::Bitmap& face = Shared().form->MainImg().Picture();
    for (auto _ : s)
        benchmark::DoNotOptimize(gfx::KeyShape::Of(face, gfx::ToColor(face.At(0, 0))).PixelCount());
}

BENCHMARK(StatusTick)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(StatusTickRemaining)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(FaceRestoreOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(CutShape)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

// The environment is set before the Application exists, as Qt chooses its platform when it starts.
// The last argument 0 keeps values the caller has already set, so the benchmark can still be run
// on a real display.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QUIB_AUDIO_DEVICE", "0", 0);
    quib::OverrideProgramFolder(kProgram);
    ui::Application app(argc, argv);
    const int result = gfxbench::RunAndPrintRatios(
        argc, argv,
        {{"status tick vs restoring the face alone", "StatusTick/real_time",
          "FaceRestoreOnly/real_time"},
         {"status tick, remaining time vs restoring the face", "StatusTickRemaining/real_time",
          "FaceRestoreOnly/real_time"}});
    // The fixture is a static and would outlive `app`, so the window is destroyed here while the
    // Application still exists. If a filter ran no benchmark, this call is what first builds the
    // fixture.
    Shared().form.reset();
    return result;
}
