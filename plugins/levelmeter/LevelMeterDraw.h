#pragma once

#include "platform/gfx/Bitmap.h"
#include "plugins/frame/LevelMeterDial.h"

#include <optional>

namespace quib {

// What the level meter keeps beside its renderer, for the life of the library.
struct LevelMeterState {
    gfx::Bitmap MeterFace;
    int PrevNeedle = 0;
};

// The level divisor k for a back buffer `width` pixels wide: 32768 / (W / 2.5 - 64), rounded
// half to even. There is none where that divides by zero (W = 160) or rounds to 0 (W >= 164000).
std::optional<int> NeedleDivisor(int width);

// The needle's deflection q for a left level; 0 (the needle at rest) where there is no divisor.
int NeedleDeflection(int left, int width);

// The level meter's frame: the face squeezed between columns 32 and W - 32 and a needle from
// the bottom centre that follows the left level.
void DrawLevelMeter(LevelMeterDial& renderer, LevelMeterState& state, const DrawArgs& args);

} // namespace quib
