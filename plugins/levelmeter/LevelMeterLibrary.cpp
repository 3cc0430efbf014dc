#include "platform/gfx/BmpCodec.h"
#include "plugins/frame/PluginLibrary.h"
#include "plugins/levelmeter/LevelMeterDraw.h"
#include "plugins/levelmeter/MeterFaceBmp.h"

namespace quib::plugin {

namespace {
LevelMeterState state;
}

const char* const kName = "VU Meter";

bool AdjustRenderer(LevelMeterDial& renderer) {
    renderer.BarColor = gfx::RGB(0, 0, 0);
    try {
        state.MeterFace = gfx::DecodeBmp(MeterFaceBmp());
    } catch (const gfx::BmpError&) {
        // The face is built into the library; a damaged one makes Init answer false.
        return false;
    }
    return true;
}

void Draw(LevelMeterDial& renderer, const DrawArgs& args) {
    DrawLevelMeter(renderer, state, args);
}

} // namespace quib::plugin
