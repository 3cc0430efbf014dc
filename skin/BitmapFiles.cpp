#include "skin/BitmapFiles.h"

#include "platform/gfx/BmpCodec.h"
#include "skin/ReadOnlyFile.h"
#include "skin/SkinFileError.h"

#include <vector>

namespace quib {

gfx::Bitmap LoadBitmapFile(const std::string& path) {
    ReadOnlyFile file = ReadOnlyFile::Open(path);
    if (file.Size() > kMaxBitmapFileBytes) {
        throw InvalidBitmapError(path + ": " + std::to_string(file.Size()) +
                                 " bytes, more than any BMP the loader accepts");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
    if (file.Read(bytes) != bytes.size()) {
        throw FileReadError(path + ": the file shrank while it was read");
    }
    try {
        return gfx::DecodeBmp(bytes);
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
