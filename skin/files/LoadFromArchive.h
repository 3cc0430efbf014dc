#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/BmpCodec.h"

#include <functional>
#include <string>
#include <string_view>

namespace quib {

// Loads the BMP stored in the archive entry named `entryName` (compared byte for byte) into
// `bitmap`. Every entry is inflated in order, also after a match, and the last match wins;
// without a match `bitmap` stays as it was. `pumpMessages`, when set, runs once per entry
// before its stream is inflated; the UI layer passes its "process pending events" there.
//
// A header the archive ends inside, a negative name length or an entry size of 0 or less
// ends the scan quietly. Throws FileOpenError, FileReadError, DecompressionError,
// ArchiveLimitError or InvalidBitmapError (a matching entry that is no valid BMP, or one
// beyond `limits`); `bitmap` then keeps what an earlier match loaded.
void LoadFromArchive(const std::string& archivePath, std::string_view entryName,
                     gfx::Bitmap& bitmap, const std::function<void()>& pumpMessages = {},
                     const gfx::BmpLimits& limits = {});

} // namespace quib
