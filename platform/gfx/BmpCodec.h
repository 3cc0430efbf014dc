#pragma once

#include "platform/gfx/Bitmap.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// Reads every variant of the Windows bitmap format: core (OS/2 1.x), OS/2 2.x and info headers
// up to V5; 1, 4, 8, 16, 24 and 32 bits per pixel; colour tables; bit-field masks of any width;
// RLE8 and RLE4; rows stored bottom first or top first. Alpha is dropped.
//
// What a damaged file gets:
// - Headers that contradict themselves or the file (sizes, offsets, planes, bit count against
//   compression, masks that are not one run of bits, more pixels than the limit) are refused
//   with a BmpError saying what is wrong, before anything is allocated.
// - Pixels the data does not supply are black: rows (or the tail of a row) past the end of
//   truncated pixel data, and the pixels an RLE stream skips with deltas, ends early or never
//   reaches. Runs and deltas are clipped to the image.
// - A colour table shorter than the palette needs is read as far as it goes; a pixel whose
//   index lies beyond the entries given is black.
namespace gfx {

class BmpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a file may make the decoder allocate.
struct BmpLimits {
    std::int64_t maxPixels = 100'000'000;
};

// A whole BMP file held in memory. Throws BmpError saying what is wrong.
Bitmap DecodeBmp(std::span<const std::uint8_t> file);
Bitmap DecodeBmp(std::span<const std::uint8_t> file, const BmpLimits& limits);
// Pixel rows described by an info header and its colour table (the bytes between the 14-byte
// file header and the pixel data), the way a device-independent-bitmap copy reads them; the
// banded loader calls this once per band with a patched height. Throws BmpError.
Bitmap DecodeDib(std::span<const std::uint8_t> infoAndColours,
                 std::span<const std::uint8_t> pixels);
Bitmap DecodeDib(std::span<const std::uint8_t> infoAndColours, std::span<const std::uint8_t> pixels,
                 const BmpLimits& limits);
std::vector<std::uint8_t> EncodeBmp24(const Bitmap& bitmap); // 24-bit bottom-up file
// Reads the file's rows a chunk at a time: the result is DecodeBmp of the file's bytes. Files
// over 1 GiB are refused. Throws BmpError (I/O too).
Bitmap ReadBmpFile(const std::string& path);
void WriteBmpFile(const std::string& path, const Bitmap& bitmap); // throws BmpError

} // namespace gfx
