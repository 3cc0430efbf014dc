/*
 * Connects the polyline drawing to the plug-in frame; the lines' last points sit in one
 * library-wide object handed to each Draw.
 */
#include "plugins/frame/PluginLibrary.h"
#include "plugins/oscspectrum/OscSpectrumDraw.h"

namespace quib::plugin {

namespace {
OscSpectrumLines lines;
}

const char* const kName = "OscSpectrum";

bool AdjustRenderer(LevelMeterDial& renderer) {
    UseSpectrumSettings(renderer);
    return true;
}

void Draw(LevelMeterDial& renderer, const DrawArgs& args) {
    DrawOscSpectrum(renderer, lines, args);
}

} // namespace quib::plugin
