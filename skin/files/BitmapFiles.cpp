#include "skin/files/BitmapFiles.h"

#include "platform/gfx/BmpCodec.h"
#include "skin/files/ReadOnlyFile.h"
#include "skin/files/SkinFileError.h"

namespace quib {

gfx::Bitmap LoadBitmapFile(const std::string& path) {
    // Opened here first so that a missing or unreadable file is told apart from a bad one.
    ReadOnlyFile file = ReadOnlyFile::Open(path);
    if (file.Size() > kMaxBitmapFileBytes) {
        throw InvalidBitmapError(path + ": " + std::to_string(file.Size()) +
                                 " bytes, more than any BMP the loader accepts");
    }
    try {
        return gfx::ReadBmpFile(path);
    } catch (const gfx::BmpError& error) {
        throw InvalidBitmapError(path + ": " + error.what());
    }
}

gfx::Bitmap LoadBitmapOrEmpty(const std::string& path) noexcept {
    try {
        return LoadBitmapFile(path);
    } catch (const std::exception&) {
        // The image loader's contract: whatever keeps the file from loading, the control
        // shows no picture and the program goes on.
        return {};
    }
}

} // namespace quib
