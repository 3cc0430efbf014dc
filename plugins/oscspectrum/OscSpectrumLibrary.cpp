#include "plugins/frame/PluginLibrary.h"
#include "plugins/oscspectrum/OscSpectrumDraw.h"

namespace quib::plugin {

namespace {
OscSpectrumLines lines;
}

const char* const kName = "OscSpectrum";

bool AdjustRenderer(TVuMetr& renderer) {
    UseSpectrumSettings(renderer);
    return true;
}

void Draw(TVuMetr& renderer, const DrawArgs& args) {
    DrawOscSpectrum(renderer, lines, args);
}

} // namespace quib::plugin
