/*
 * Paints one frame into the renderer's back buffer, face first and needle over it, and then copies
 * the buffer to the target. The buffer's width alone fixes the divisor that turns the left level
 * into a deflection. The needle position drawn is stored in the state, because the next frame
 * compares against it.
 */
#include "plugins/levelmeter/LevelMeterDraw.h"

#include "platform/gfx/Canvas.h"

#include <cmath>

namespace quib {

std::optional<int> NeedleDivisor(int width) {
    const double denominator = width / 2.5 - 64;
    if (denominator == 0)
        return std::nullopt;
    // Below 160 pixels the divisor is negative and the needle swings the other way: W = 110 gives
    // 32768 / -20 = -1638.4, so k is -1638.
    const long long k = RoundHalfEven(32768 / denominator);
    if (k == 0)
        return std::nullopt;
    return static_cast<int>(k);
}

int NeedleDeflection(int left, int width) {
    const std::optional<int> k = NeedleDivisor(width);
    return k ? left / *k : 0;
}

void DrawLevelMeter(LevelMeterDial& renderer, LevelMeterState& state, const DrawArgs& args) {
    const int width = renderer.BackBuffer.Width();
    const int height = renderer.BackBuffer.Height();
    if (renderer.DrawBackground)
        renderer.ClearToBackground(args.background);
    gfx::Canvas canvas(renderer.BackBuffer);
    const gfx::Bitmap& face = state.MeterFace;
    canvas.CopyRect({32, 0, width - 32, height}, face, {0, 0, face.Width(), face.Height()});
    canvas.SetPenColor(renderer.BarColor);

    const int q = NeedleDeflection(args.left, width);
    int v = q + 20 + 32;
    // A falling v is lowered by one more, which puts the tip one pixel further right.
    if (v < state.PrevNeedle)
        v = v - 1;
    const int u = q + 20;
    canvas.MoveTo(width / 2, height);
    const int tipX = width - 32 + 10 - v;
    // The sine takes u in radians and only moves the tip between rows 9 and 11.
    const int tipY = static_cast<int>(std::trunc(std::sin(u + 1.57) + 10));
    canvas.LineTo(tipX, tipY);
    canvas.MoveTo(tipX, tipY);
    state.PrevNeedle = v;
    renderer.CopyTo(args.target);
}

} // namespace quib
