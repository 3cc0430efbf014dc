#pragma once

#include "plugins/frame/VuMetr.h"

namespace quib {

// The spectrum library's frame: per band a peak mark and a filled bar below it.
void DrawSpectrum(TVuMetr& renderer, const DrawArgs& args);

} // namespace quib
