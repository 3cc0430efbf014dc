#pragma once

#include "platform/gfx/Rect.h"
#include "plugins/frame/LevelMeterDial.h"

namespace quib {

// The previous point of each polyline; both restart at band 0 of every frame.
struct OscSpectrumLines {
    gfx::Point peak;
    gfx::Point bar;
};

// The two level bars along the bottom edge, growing from the centre with Left and Right.
struct LevelBars {
    gfx::Rect left;
    gfx::Rect right;
};
LevelBars LevelBarsFor(int left, int right, int width, int height);

// The oscspectrum library's frame: a red polyline through the peak values, a white one
// through the bar values and the two level bars.
void DrawOscSpectrum(LevelMeterDial& renderer, OscSpectrumLines& lines, const DrawArgs& args);

} // namespace quib
