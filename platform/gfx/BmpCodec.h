#pragma once

#include "platform/gfx/Bitmap.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace gfx {

class BmpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A whole BMP file held in memory. Throws BmpError saying what is wrong.
Bitmap DecodeBmp(std::span<const std::uint8_t> file);
// Pixel rows described by an info header and its colour table (the bytes between the 14-byte
// file header and the pixel data), the way a device-independent-bitmap copy reads them; the
// banded loader calls this once per band with a patched height. Throws BmpError.
Bitmap DecodeDib(std::span<const std::uint8_t> infoAndColours,
                 std::span<const std::uint8_t> pixels);
std::vector<std::uint8_t> EncodeBmp24(const Bitmap& bitmap);      // 24-bit bottom-up file
Bitmap ReadBmpFile(const std::string& path);                      // throws BmpError (I/O too)
void WriteBmpFile(const std::string& path, const Bitmap& bitmap); // throws BmpError

} // namespace gfx
