#pragma once

// How far letters may reach beyond their text cell, for the text drawing of platform/ui's
// .cpp files: glyphs overhang their advance a little (italics, antialiasing), half a cell
// height on both sides covers that without measuring the ink; above and below, two pixels.

#include <QFontMetrics>

namespace ui {

inline constexpr int kGlyphRise = 2;

inline int GlyphOverhang(const QFontMetrics& fm) {
    return fm.height() / 2 + 2;
}

} // namespace ui
