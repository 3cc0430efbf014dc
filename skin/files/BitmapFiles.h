#pragma once

#include "platform/gfx/Bitmap.h"

#include <cstdint>
#include <string>

namespace quib {

// Files above this size are refused before they are read: no BMP within the codec's pixel
// bound comes near it.
inline constexpr std::int64_t kMaxBitmapFileBytes = 512LL * 1024 * 1024;

// Reads a whole BMP file. Throws FileOpenError (missing, unreadable, not a regular file) or
// InvalidBitmapError (everything the codec refuses, a file cut inside its headers and a failed
// read included).
gfx::Bitmap LoadBitmapFile(const std::string& path);

// Reads a whole BMP file; a file that is missing, unreadable or no valid BMP gives an empty
// 0 x 0 bitmap and no error.
gfx::Bitmap LoadBitmapOrEmpty(const std::string& path) noexcept;

} // namespace quib
