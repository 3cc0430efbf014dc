// Times what the skinned controls do on screen: one button cross-fade (as the work alone
// makes it and as paced), a full repaint of a 291 x 135 window of controls, the info bar's
// drawing of its line per 20 ms step (from the strip it keeps, against TextOut as the
// reference), and one paint of a list box showing 20 rows. Each figure is the median of several
// runs, printed beside a reference measured in the same run.
//
// Run on the real display to see what a user sees, or headless:
//   QT_QPA_PLATFORM=offscreen build/bench/skin-controls-bench
//   xvfb-run -a build/bench/skin-controls-bench

#include "platform/gfx/BmpCodec.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtPlatform.h"
#include "platform/ui/TextStrip.h"
#include "platform/ui/Window.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinInfoBar.h"
#include "skin/controls/SkinListBox.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinSeekBar.h"
#include "skin/controls/SkinVolumeBar.h"
#include "skin/logic/FadeFrames.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace quib;
using Clock = std::chrono::steady_clock;

namespace {

// Gives the middle of the sorted times, so one slow run does not shift the figure. With an even
// count it takes the upper of the two middle values: 20 runs give index 10, the eleventh smallest.
// `runs` must be at least 1, since an empty vector has no element to return.
double MedianMs(int runs, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// A strip whose frames differ in every pixel, as drawn buttons do.
gfx::Bitmap Strip(int frameWidth, int height, int frames) {
    // Frames lie side by side, so 4 frames of 19 x 17 make a 76 x 17 bitmap. The products are
    // unsigned and wrap, which is harmless for a pattern; the mask keeps the low 24 bits. The
    // result depends only on the arguments, so two calls with the same ones give equal strips.
    gfx::Bitmap strip(frameWidth * frames, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < strip.Width(); ++x)
            strip.Set(x, y, static_cast<gfx::Pixel>((x * 2654435761u) ^ (y * 40503u)) & 0xFFFFFF);
    return strip;
}

// Answers the bars with fixed values, channel 1 and half volume, and ignores what they set, so no
// sound library takes part in the timings.
class NoAudio : public BarAudio {
public:
    std::uint32_t CurrentChannel() const override { return 1; }
    void SetChannelPosition(std::uint32_t, std::uint64_t) override {}
    float MasterVolume() const override { return 0.5f; }
    void SetMasterVolume(float) override {}
};

// The main window's kinds of control at its size: a face, 15 buttons, the info bar and the
// two bars, drawn from pictures written to a scratch folder.
class BenchWindow : public ui::Window {
public:
    // Each picture file is written before the control that is given its path is constructed.
    explicit BenchWindow(const std::string& folder) {
        SetClientSize(291, 135);
        auto* face = new SkinPanel(this);
        face->SetPicture(gfx::Bitmap(291, 135, 0x303840));
        face->SetSize(291, 135);
        const std::string strip = folder + "/strip.bmp";
        gfx::WriteBmpFile(strip, Strip(19, 17, 4));
        for (int i = 0; i < 15; ++i) {
            auto* b = new SkinButton(this, strip);
            b->SetFrameCount(4);
            // Eight buttons to a row: 0 to 7 stand at y 40 with x from 5 to 250, 8 to 14 at y 80
            // with x from 5 to 215.
            b->SetPosition(5 + (i % 8) * 35, 40 + (i / 8) * 40);
            buttons.push_back(b);
        }
        info = new SkinInfoBar(this);
        info->SetBounds(gfx::Rect::FromSize(9, 23, 273, 12));
        info->SetBackground(gfx::Bitmap(273, 12, 0x101010));
        const std::string back = folder + "/back.bmp", sel = folder + "/sel.bmp";
        gfx::WriteBmpFile(back, gfx::Bitmap(273, 5, 0x202020));
        gfx::WriteBmpFile(sel, gfx::Bitmap(273, 5, 0x00C000));
        seek = new SkinSeekBar(this, back, sel, audio);
        seek->SetPosition(9, 74);
        // The same two files are rewritten for the volume bar with pictures 68 wide, so the order
        // matters: the seek bar has to be constructed while they still hold the 273-wide ones.
        gfx::WriteBmpFile(back, gfx::Bitmap(68, 5, 0x202020));
        gfx::WriteBmpFile(sel, gfx::Bitmap(68, 5, 0x00C000));
        auto* volume = new SkinVolumeBar(this, back, sel, audio);
        volume->SetPosition(7, 96);
    }

    // Members are initialised before the constructor body runs, so this one can be handed to the
    // bars there.
    NoAudio audio;
    std::vector<SkinButton*> buttons;
    SkinInfoBar* info = nullptr;
    SkinSeekBar* seek = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    ui::SelectQtPlatform();
    ui::Application app(argc, argv);
    // The process id in the name keeps two runs at the same time from sharing, and deleting, each
    // other's pictures.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quib-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    BenchWindow window(folder.string());
    // Must stay after the window's construction, which needs the files; from here on no control
    // can go back to them.
    std::filesystem::remove_all(folder);
    window.SetPosition(50, 50);
    window.Show();
    // Lets the events of showing the window be handled before timing starts, so that they do not
    // fall into the first measurement.
    for (int i = 0; i < 50; ++i)
        app.ProcessMessages();

    const gfx::Bitmap strip = Strip(19, 17, 4); // as the buttons of the window
    SkinButton& button = *window.buttons[0];
    const FrameStrip frames = FrameStrip::Of(strip, 4);
    const gfx::Bitmap from = frames.CopyFrame(strip, 0);
    const gfx::Bitmap to = frames.CopyFrame(strip, 1);

    // Only the blending of all steps of one fade, with no painting; it is the reference for the
    // fade on screen.
    gfx::Bitmap work;
    const double blendOnly = MedianMs(20, [&] {
        for (int step = 1; step <= kFadeSteps; ++step)
            BlendFrames(from, to, step, work);
    });
    // The minimum is a static setting of the class, not of this button. It is saved, set to zero
    // to time the work alone, and put back before the paced measurement, which would otherwise
    // time the same thing again.
    const auto pacing = SkinButton::MinimumFade();
    SkinButton::SetMinimumFade(std::chrono::milliseconds(0));
    const double rawFade = MedianMs(20, [&] { button.FadeFrames(from, to); });
    SkinButton::SetMinimumFade(pacing);
    const double pacedFade = MedianMs(5, [&] { button.FadeFrames(from, to); });
    // About 16.67 ms, so a fade of 50 ms is printed as 3.0 display frames.
    constexpr double kDisplayFrameMs = 1000.0 / 60;
    std::printf("one FadeFrames of a 19 x 17 button, on screen:\n");
    std::printf("  by the work alone  %8.2f ms  (%5.1f display frames at 60 Hz; blends alone "
                "%.2f ms, x%.1f)\n",
                rawFade, rawFade / kDisplayFrameMs, blendOnly, rawFade / blendOnly);
    std::printf("  paced (minimum %lld ms) %8.2f ms  (%5.1f display frames at 60 Hz)\n",
                static_cast<long long>(pacing.count()), pacedFade, pacedFade / kDisplayFrameMs);

    gfx::Bitmap copyTarget(291, 135);
    const gfx::Bitmap face(291, 135, 0x303840);
    const double plainCopy = MedianMs(200, [&] { gfx::Canvas(copyTarget).Draw(0, 0, face); });
    int step = 0;
    const double repaint = MedianMs(200, [&] {
        // Both bars get a new value in each run, so the repaint is not repeated over an unchanged
        // state; the cost of setting them is part of the figure.
        window.info->SetPosition(window.info->Position() + 1);
        window.seek->SetPosition(++step);
        window.Repaint();
    });
    std::printf("full repaint of a 291 x 135 window of controls: %.3f ms (a plain copy of its "
                "pixels %.4f ms, x%.0f)\n",
                repaint, plainCopy, repaint / plainCopy);

    // The marquee's step: the background, then the line twice, 40 pixels apart.
    gfx::Bitmap marquee(273, 12);
    const gfx::Bitmap marqueeBack(273, 12, 0x101010);
    ui::TextCanvas marqueeCanvas(marquee);
    const ui::Font marqueeFont = window.info->FFont();
    marqueeCanvas.SetFont(marqueeFont);
    marqueeCanvas.SetTextColor(gfx::RGB(255, 255, 255));
    marqueeCanvas.SetTextTransparent(true);
    const std::string line = "Исполнитель - Название песни (3:05)";
    // An estimate, not a measured width: 35 characters at 7 pixels plus the gap of 40 make 285. At
    // offset 100 the copies start at 100 and -185, and the second is taken to end at 60, 40 pixels
    // before the first.
    const int lineWidth = 7 * 35 + 40;
    // Shared by both measurements and not reset: the first uses 0 to 399, the second goes on from
    // 400, which is offset 127. Each still passes through all 273 offsets.
    int marqueeX = 0;
    const double byTextOut = MedianMs(400, [&] {
        marqueeCanvas.Draw(0, 0, marqueeBack);
        marqueeCanvas.TextOut(marqueeX % 273, 0, line);
        marqueeCanvas.TextOut(marqueeX % 273 - lineWidth, 0, line);
        ++marqueeX;
    });
    // Rendered once outside the timed work, so the strip's figure holds the drawing alone.
    const ui::TextStrip lineStrip = ui::TextStrip::Render(line, marqueeFont);
    const double byStrip = MedianMs(400, [&] {
        marqueeCanvas.Draw(0, 0, marqueeBack);
        marqueeCanvas.DrawStrip(marqueeX % 273, 0, lineStrip);
        marqueeCanvas.DrawStrip(marqueeX % 273 - lineWidth, 0, lineStrip);
        ++marqueeX;
    });
    std::printf("the info bar's line drawn twice, per 20 ms step: from its strip %.4f ms, by "
                "TextOut %.4f ms (x%.2f)\n",
                byStrip, byTextOut, byStrip / byTextOut);

    ui::Window listWindow;
    // At 30 pixels a row the height of 600 shows exactly 20 rows, and the 40 items added below
    // more than fill it.
    listWindow.SetClientSize(300, 600);
    listWindow.Show();
    auto* list = new SkinListBox(&listWindow);
    list->SetBounds(gfx::Rect::FromSize(0, 0, 300, 600));
    list->SetItemHeight(30);
    for (int i = 0; i < 40; ++i)
        list->AddItem("Artist " + std::to_string(i) + " - A title of a track that goes on");
    // The fill comes first because it covers the whole row, including whatever was drawn there
    // before. In a row 30 high the second line of text starts 17 pixels below the top.
    list->OnDrawItem = [](ui::ListBox& l, int index, const gfx::Rect& r, ui::RowState state) {
        ui::TextCanvas& c = l.Canvas();
        c.SetBrushColor(state.selected ? gfx::RGB(55, 36, 36) : 0);
        c.FillRect(r);
        c.SetTextColor(gfx::RGB(255, 255, 255));
        c.TextOut(r.left + 20, r.top, std::to_string(index + 1) + ". " + l.Item(index));
        c.SetTextColor(gfx::RGB(128, 128, 128));
        c.TextOut(r.left + 20, r.bottom - 13, "4.1 MB, 44 kHz, 128 kbit/s");
    };
    for (int i = 0; i < 50; ++i)
        app.ProcessMessages();
    // Fills the same 20 rows straight on the list's own surface as the reference; the list paints
    // over them in the next measurement.
    const double rowFill = MedianMs(200, [&] {
        gfx::Canvas c(list->Surface());
        for (int row = 0; row < 20; ++row)
            c.FillRect(gfx::Rect::FromSize(0, row * 30, 300, 30));
    });
    const double listPaint = MedianMs(100, [&] {
        list->Invalidate();
        list->Repaint();
    });
    std::printf("one list box paint of 20 rows: %.3f ms (filling the rows alone %.4f ms, x%.0f)\n",
                listPaint, rowFill, listPaint / rowFill);
    return 0;
}
