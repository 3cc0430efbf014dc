#pragma once

#include <cstdint>
#include <vector>

// The program's icon in the default skin's colours: a graphite key with a black glass face
// and the coral play mark.
namespace quib::skinart {

// size x size pixels, rows top first, each 0xAARRGGBB (straight alpha); edges are smoothed
// by drawing four times larger and averaging.
std::vector<std::uint32_t> DrawAppIcon(int size);

} // namespace quib::skinart
