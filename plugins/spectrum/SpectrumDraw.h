#pragma once

#include "plugins/frame/LevelMeterDial.h"

namespace quib {

// The spectrum library's frame: per band a peak mark and a filled bar below it.
void DrawSpectrum(LevelMeterDial& renderer, const DrawArgs& args);

} // namespace quib
