#pragma once

#include "plugins/frame/LevelMeterDial.h"

// What each plug-in library gives the shared frame (Addon.cpp), which turns it into the
// TVisAddon record and the Quib_QueryAddon entry point.
namespace quib::plugin {

// The plug-in name GetName returns.
extern const char* const kName;
// Init's adjustments to the freshly built renderer; false when the library cannot draw.
bool AdjustRenderer(LevelMeterDial& renderer);
// One frame: draws into the back buffer and copies it onto args.target.
void Draw(LevelMeterDial& renderer, const DrawArgs& args);

} // namespace quib::plugin
