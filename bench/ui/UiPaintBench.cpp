// Painting costs of the UI layer on Qt's offscreen platform: one list box paint of 20 owner-
// drawn rows, and a full repaint of a 291 x 135 window made of picture controls. Each is set
// against a reference measured in the same run (a plain blit of the same area), so the ratio
// says what the layer adds, whatever the machine.

#include "platform/ui/Application.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Window.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds two windows, a list box and a picture-control face, and times their repaints beside plain
// QImage blits of equal area. The fixtures pump the message queue ten times after showing the
// window, so that start-up events are handled outside the timed loop. They need the current
// Application, so main creates it before any benchmark runs. RatioReporter gathers the times by
// benchmark name as they are reported and divides each pair once all runs are over.
void ShowAndSettle(ui::Window& window) {
    window.Show();
    for (int i = 0; i < 10; ++i)
        ui::Application::Current()->ProcessMessages();
}

constexpr int kRowHeight = 30;
constexpr int kRows = 20;

// A playlist-like row: background, icon square, title and time, grey second line.
void DrawRow(ui::ListBox& list, int index, const gfx::Rect& r, ui::RowState state) {
    ui::TextCanvas& c = list.Canvas();
    c.SetBrushColor(state.selected ? gfx::RGB(55, 36, 36) : gfx::RGB(0, 0, 0));
    // The fill begins 14 pixels in, which leaves the left strip to the icon: in a row starting at
    // x = 0 the square spans 0 to 10.
    c.FillRect({r.left + 14, r.top, r.right - 4, r.bottom});
    c.SetBrushColor(gfx::RGB(0, 160, 0));
    c.FillRect({r.left, r.top + 10, r.left + 10, r.top + 20});
    c.SetTextTransparent(false);
    c.SetTextColor(state.selected ? gfx::RGB(255, 128, 128) : gfx::RGB(255, 255, 255));
    c.TextOut(r.left + 14, r.top, std::to_string(index + 1) + ". " + list.Item(index));
    c.TextOut(r.right - 40, r.top, "3:45");
    c.SetTextColor(gfx::RGB(128, 128, 128));
    c.TextOut(r.left + 14, r.bottom - 13, "4.1 MB, 44 kHz, 128 kbps");
}

class ListFixture {
public:
    ListFixture() {
        // 20 rows of 30 pixels make 600, so the height fits exactly the twenty rows named in the
        // benchmark.
        window.SetBounds(gfx::Rect::FromSize(0, 0, 440, kRows * kRowHeight));
        list.SetBounds(gfx::Rect::FromSize(0, 0, 428, kRows * kRowHeight));
        list.SetItemHeight(kRowHeight);
        list.SetFont(ui::Font::Points("Tahoma", 8));
        for (int i = 0; i < 100; ++i)
            list.AddItem("Artist number " + std::to_string(i) + " - A title of a song");
        // Selects a row within the first twenty, so a paint from the top of the list also takes
        // the selected branch of DrawRow.
        list.SetItemIndex(3);
        // Set before the window is shown, so the settling paints already use DrawRow.
        list.OnDrawItem = DrawRow;
        ShowAndSettle(window);
    }
    // Must be declared before the list, which takes its address; members are built in this order
    // and destroyed in reverse.
    ui::Window window;
    ui::ListBox list{&window};
};

void BM_ListBoxPaint20Rows(benchmark::State& state) {
    ListFixture f;
    for (auto _ : state)
        f.list.Repaint();
}

void BM_ReferenceBlitListArea(benchmark::State& state) {
    QImage source(428, kRows * kRowHeight, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the source is filled before it is copied.
    source.fill(Qt::black);
    QImage target(source.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // The painter is made inside the loop, so its set-up and end count towards the reference.
        QPainter p(&target);
        p.drawImage(0, 0, source);
        // constBits() reads the pixels without detaching, so no deep copy enters the timing.
        benchmark::DoNotOptimize(target.constBits());
    }
}

// The main window's make-up: a face, fifteen buttons, a marquee, two bars, three boxes.
class FaceFixture {
public:
    FaceFixture() {
        window.SetBounds(gfx::Rect::FromSize(0, 0, 291, 135));
        auto* face = new ui::ImageControl(&window);
        face->SetBounds(gfx::Rect::FromSize(0, 0, 291, 135));
        face->SetPicture(gfx::Bitmap(291, 135, 0x203040));
        for (int i = 0; i < 15; ++i) {
            auto* button = new ui::ImageControl(&window);
            // Eight buttons go in the first row and seven in the second: i = 9 gives column 1, row
            // 1, at x = 40, y = 80.
            button->SetBounds(gfx::Rect::FromSize(5 + (i % 8) * 35, 40 + (i / 8) * 40, 20, 18));
            button->SetPicture(gfx::Bitmap(20, 18, 0x808080 + i));
            button->SetOpaque(true);
        }
        // Strips 12 pixels high at a step of 14 leave gaps of 2; the last one starts at y = 75.
        for (int i = 0; i < 6; ++i) {
            auto* windowed = new ui::CustomControl(&window);
            windowed->SetBounds(gfx::Rect::FromSize(9, 5 + i * 14, 270, 12));
            windowed->SetColor(gfx::RGB(10, 20, 30 + i));
            windowed->SetOpaque(true);
        }
        ShowAndSettle(window);
    }
    ui::Window window;
};

void BM_WindowRepaint291x135(benchmark::State& state) {
    FaceFixture f;
    // Qt's repaint() paints before it returns, whereas update() would only queue the work and
    // leave the loop with nothing to time.
    for (auto _ : state)
        f.window.Widget().repaint();
}

void BM_ReferenceBlitWindowArea(benchmark::State& state) {
    QImage source(291, 135, QImage::Format_RGB32);
    source.fill(Qt::gray);
    QImage target(source.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        p.drawImage(0, 0, source);
        benchmark::DoNotOptimize(target.constBits());
    }
}

// Both cases of a pair must keep the same unit, because the reporter divides times already
// converted to each case's unit.
BENCHMARK(BM_ListBoxPaint20Rows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceBlitListArea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowRepaint291x135)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceBlitWindowArea)->Unit(benchmark::kMicrosecond);

// Prints each measured case as a ratio to its reference blit.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times_.emplace_back(run.benchmark_name(), run.GetAdjustedRealTime());
    }
    // The ratios wait until here because each reference runs after the case it is compared with.
    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("BM_ListBoxPaint20Rows", "BM_ReferenceBlitListArea");
        Ratio("BM_WindowRepaint291x135", "BM_ReferenceBlitWindowArea");
    }

private:
    // Returns the first time stored under exactly this name, or 0 if that case did not run, for
    // example because a filter left it out.
    double Time(const std::string& name) const {
        for (const auto& [n, t] : times_)
            if (n == name)
                return t;
        return 0;
    }
    void Ratio(const std::string& measured, const std::string& reference) const {
        const double m = Time(measured);
        const double r = Time(reference);
        // Skips the pair when either time is missing, which also prevents a division by zero.
        if (m > 0 && r > 0)
            std::printf("%s: %.1f x %s\n", measured.c_str(), m / r, reference.c_str());
    }
    std::vector<std::pair<std::string, double>> times_;
};

} // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plug-in when the application object is created, so this must come
    // first. A value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
