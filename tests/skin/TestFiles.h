#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quib::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& Path() const { return path_; }
    // Writes `bytes` to a file named `name` in the folder and returns its path.
    std::string Write(const std::string& name, std::span<const std::uint8_t> bytes) const;

private:
    std::filesystem::path path_;
};

// A BMP file of random pixel bytes (padding included), in any layout the codec reads without
// run-length encoding. The same seed gives the same picture whichever row order is stored.
struct BmpLayout {
    int width = 8;
    int height = 8;
    bool topDown = false;
    int bitCount = 24;
    std::uint32_t headerSize = 40;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks{}; // bit fields: after a 40-byte header, else inside it
    int paletteEntries = -1;            // -1: all 2^bitCount entries for indexed pixels
    std::uint32_t seed = 1;
};

std::vector<std::uint8_t> MakeBmp(const BmpLayout& layout);

// The pixel data offset of a file MakeBmp made.
std::uint32_t PixelOffset(std::span<const std::uint8_t> bmp);

std::vector<std::uint8_t> RandomBytes(std::size_t count, std::uint32_t seed);

} // namespace quib::test
