/*
 * Connects the bar drawing to the plug-in frame, with no state of its own between frames.
 */
#include "plugins/frame/PluginLibrary.h"
#include "plugins/spectrum/SpectrumDraw.h"

namespace quib::plugin {

const char* const kName = "Spectrum";

bool AdjustRenderer(LevelMeterDial& renderer) {
    UseSpectrumSettings(renderer);
    return true;
}

void Draw(LevelMeterDial& renderer, const DrawArgs& args) {
    DrawSpectrum(renderer, args);
}

} // namespace quib::plugin
