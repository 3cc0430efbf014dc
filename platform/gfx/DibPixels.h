#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DibHeader.h"

#include <cstdint>
#include <span>

namespace gfx {

// Decodes the pixel rows that `header` describes into `out`, which must be header.width x
// header.height and black. Pixels the data does not supply (rows past its end, pixels an RLE
// stream never writes) stay black. Never reads or writes outside `pixels` or `out`.
void DecodeDibPixels(const DibHeader& header, std::span<const std::uint8_t> pixels, Bitmap& out);

} // namespace gfx
