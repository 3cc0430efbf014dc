#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DibHeader.h"

#include <cstdint>
#include <span>

namespace gfx {

// Decodes the pixel rows that `header` describes. Pixels the data does not supply (rows or the
// tail of a row past its end, pixels an RLE stream never writes) are black. Never reads outside
// `pixels`.
Bitmap DecodeDibPixels(const DibHeader& header, std::span<const std::uint8_t> pixels);

bool IsRunLength(const DibHeader& header);
// Decodes `count` rows of a format that is not run-length encoded, counted in stored order from
// row `first`, whose bytes begin `bytes`, into their places in `out` (header.width x
// header.height). Every pixel of those rows is written; those `bytes` do not reach are black.
void DecodeStoredRows(const DibHeader& header, std::int64_t first, std::int64_t count,
                      std::span<const std::uint8_t> bytes, Bitmap& out);

} // namespace gfx
