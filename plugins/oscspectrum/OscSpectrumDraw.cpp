#include "plugins/oscspectrum/OscSpectrumDraw.h"

#include "platform/gfx/Canvas.h"

namespace quib {

namespace {

void ContinueLine(gfx::Canvas& canvas, gfx::Point& previous, gfx::Point next) {
    canvas.MoveTo(previous.x, previous.y);
    canvas.LineTo(next.x, next.y);
    canvas.MoveTo(next.x, next.y);
    previous = next;
}

} // namespace

LevelBars LevelBarsFor(int left, int right, int width, int height) {
    // Level / (32768 / (W / 2)) written as Level * (W / 2) / 32768: exact in double, so a
    // level that lands on a half really is a tie (32768 at W = 107 gives 53.5, rounded to 54).
    const double halfWidth = width / 2.0;
    const int half = width / 2;
    const auto dl = static_cast<int>(RoundHalfEven(left * halfWidth / 32768.0));
    const auto dr = static_cast<int>(RoundHalfEven(right * halfWidth / 32768.0));
    return {{half - dl, height - 2, half, height}, {half, height - 2, half + dr, height}};
}

void DrawOscSpectrum(LevelMeterDial& renderer, OscSpectrumLines& lines, const DrawArgs& args) {
    renderer.ClearToBackground(args.background);
    gfx::Canvas canvas(renderer.BackBuffer);
    bool drewBands = false;
    for (int i = 0; i < kBandCount; ++i) {
        renderer.UpdateBand(i, *args.data);
        if (renderer.Mode != 1)
            continue;
        drewBands = true;
        const BandRows band = renderer.BandAt(i, args.x0, args.y0);
        const gfx::Point peak{band.x, band.peakY};
        const gfx::Point bar{band.x, band.barY};
        if (i == 0) {
            lines.peak = peak;
            lines.bar = bar;
        }
        if (renderer.ShowPeaks) {
            canvas.SetPenColor(renderer.PeakColor);
            ContinueLine(canvas, lines.peak, peak);
        }
        lines.peak = peak;
        canvas.SetPenColor(renderer.BarColor);
        canvas.SetBrushColor(renderer.BarColor);
        ContinueLine(canvas, lines.bar, bar);
    }
    // The level bars belong after every band's lines, each time with the same rectangles and
    // colour; drawing them once after the last band leaves exactly the same pixels.
    if (drewBands) {
        const LevelBars levels = LevelBarsFor(args.left, args.right, renderer.BackBuffer.Width(),
                                              renderer.BackBuffer.Height());
        canvas.Rectangle(levels.left);
        canvas.Rectangle(levels.right);
    }
    renderer.CopyTo(args.target);
}

} // namespace quib
