#include "plugins/spectrum/SpectrumDraw.h"

#include "platform/gfx/Canvas.h"

namespace quib {

void DrawSpectrum(LevelMeterDial& renderer, const DrawArgs& args) {
    renderer.ClearToBackground(args.background);
    gfx::Canvas canvas(renderer.BackBuffer);
    const int width = renderer.BackBuffer.Width();
    const int bottom = renderer.BackBuffer.Height() + args.y0;
    for (int i = 0; i < kBandCount; ++i) {
        renderer.UpdateBand(i, *args.data);
        if (renderer.Mode != 1)
            continue;
        const BandRows band = renderer.BandAt(i, args.x0, args.y0);
        // Both the peak mark and the bar lie within columns x to x + BarWidth - 1; a band
        // wholly beside the buffer would be clipped away pixel by pixel.
        if (band.x >= width || band.x + renderer.BarWidth <= 0)
            continue;
        if (renderer.ShowPeaks) {
            canvas.SetPenColor(renderer.PeakColor);
            canvas.MoveTo(band.x, band.peakY);
            canvas.LineTo(band.x + renderer.BarWidth, band.peakY);
        }
        canvas.SetPenColor(renderer.BarColor);
        canvas.SetBrushColor(renderer.BarColor);
        canvas.Rectangle({band.x, band.barY, band.x + renderer.BarWidth, bottom});
    }
    renderer.CopyTo(args.target);
}

} // namespace quib
