#pragma once

#include "tools/skinart/Art.h"

// The colours of the default skin: graphite chassis, black glass displays, coral accents
// that match the playlist's pink selection.
namespace quib::skinart::palette {

constexpr Pixel kKey = Rgb(255, 0, 255); // window outline and glyph transparency

constexpr Pixel kChassisTop = Rgb(47, 49, 56);
constexpr Pixel kChassisBottom = Rgb(31, 32, 37);
constexpr Pixel kChassisRim = Rgb(84, 88, 98);
constexpr Pixel kOutline = Rgb(9, 9, 11);
constexpr Pixel kGroove = Rgb(20, 21, 24);
constexpr Pixel kGrooveLight = Rgb(62, 65, 73);

constexpr Pixel kGlass = Rgb(10, 11, 13);
constexpr Pixel kGlassEdge = Rgb(3, 3, 4);
constexpr Pixel kGlassGrid = Rgb(24, 26, 31);

constexpr Pixel kKeyTop = Rgb(66, 69, 78);
constexpr Pixel kKeyBottom = Rgb(46, 48, 55);
constexpr Pixel kKeyHoverTop = Rgb(108, 114, 128);
constexpr Pixel kKeyHoverBottom = Rgb(80, 84, 96);
constexpr Pixel kKeyPressedTop = Rgb(34, 35, 41);
constexpr Pixel kKeyPressedBottom = Rgb(48, 50, 58);
constexpr Pixel kKeyBorder = Rgb(14, 14, 17);
constexpr Pixel kKeyShine = Rgb(92, 96, 107);
constexpr Pixel kKeyHoverShine = Rgb(156, 162, 178);

constexpr Pixel kInk = Rgb(196, 200, 209);
constexpr Pixel kInkHover = Rgb(255, 255, 255);
constexpr Pixel kInkDim = Rgb(118, 123, 134);
constexpr Pixel kLabel = Rgb(104, 109, 120);
// Labels engraved in the chassis: at least 4.5 : 1 against the chassis and the glass.
constexpr Pixel kEngraved = Rgb(160, 166, 180);

constexpr Pixel kAccent = Rgb(255, 104, 96);
constexpr Pixel kAccentBright = Rgb(255, 168, 156);
constexpr Pixel kAccentDeep = Rgb(176, 52, 48);
constexpr Pixel kLedOff = Rgb(34, 26, 27);
constexpr Pixel kLedOffRim = Rgb(20, 16, 17);

constexpr Pixel kDigit = Rgb(255, 196, 184);
constexpr Pixel kDigitLow = Rgb(255, 138, 124);

} // namespace quib::skinart::palette
