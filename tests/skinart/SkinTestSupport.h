#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace skintest {

constexpr gfx::Pixel kMagenta = 0xFF00FF;

std::string SkinPath(const std::string& name); // in the program folder's skin folder
gfx::Bitmap LoadSkin(const std::string& name); // fails the test when unreadable
gfx::Bitmap LoadFile(const std::string& path);
std::vector<std::uint8_t> ReadBytes(const std::string& path);

// Frame `index` of a strip of `frames` equal frames.
gfx::Bitmap FrameOf(const gfx::Bitmap& strip, int frames, int index);
// Sum of (r + g + b) over the picture.
long long Brightness(const gfx::Bitmap& bmp);
// A colour that looks like the key colour blended into something: a fringe.
bool LooksMagentaTinted(gfx::Pixel p);

} // namespace skintest
