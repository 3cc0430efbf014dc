/*
 * Supplies test data: temporary folders that clean up after themselves, repeatable random bytes,
 * and BMP files assembled byte by byte. MakeBmp works out the layout first, allocates the whole
 * file as zeros, and then fills in header, masks, palette and pixels at computed offsets. Building
 * the bytes here without the codec keeps the input independent of the code it is meant to test.
 */
#include "tests/skin/TestFiles.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace quib::test {

namespace {

// Stores the lowest bytes of the value in little-endian order: 0x0136 in 2 bytes becomes 36 01.
// The vector must already reach to at + bytes, as nothing is appended.
void Put(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace

TempDir::TempDir() {
    // The counter separates folders within one process and the process id separates processes; it
    // is atomic so that threads can create folders at once.
    static std::atomic<int> serial{0};
    path_ = std::filesystem::temp_directory_path() /
            ("quib-skin-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored; // a leftover temporary folder is no reason to fail a test
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
    std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing first brings buffered bytes to the file, so a write that fails late, as on a full
    // disk, is still noticed.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file.string();
}

std::vector<std::uint8_t> RandomBytes(std::size_t count, std::uint32_t seed) {
    // The standard fixes the sequence of mt19937, so a seed gives the same bytes on any platform.
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

std::vector<std::uint8_t> MakeBmp(const BmpLayout& layout) {
    // BMP rows are padded to a multiple of 4 bytes: width 5 at 24 bits is 120 bits, and (120 + 31)
    // / 32 * 4 = 16 bytes.
    const std::size_t stride =
        (static_cast<std::size_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
    const bool masksAfterHeader = layout.compression == 3 && layout.headerSize == 40;
    const std::size_t maskBytes = masksAfterHeader ? 4 * layout.masks.size() : 0;
    std::size_t paletteEntries = 0;
    if (layout.bitCount <= 8) {
        paletteEntries = layout.paletteEntries < 0
                             ? (1u << layout.bitCount)
                             : static_cast<std::size_t>(layout.paletteEntries);
    }
    const std::size_t offset = 14 + layout.headerSize + maskBytes + 4 * paletteEntries;
    const std::size_t rows = static_cast<std::size_t>(layout.height);
    std::vector<std::uint8_t> file(offset + stride * rows);

    file[0] = 'B';
    file[1] = 'M';
    Put(file, 2, static_cast<std::uint32_t>(file.size()), 4);
    Put(file, 10, static_cast<std::uint32_t>(offset), 4);
    Put(file, 14, layout.headerSize, 4);
    Put(file, 18, static_cast<std::uint32_t>(layout.width), 4);
    // A negative height is how the format marks rows stored from the top down.
    Put(file, 22, static_cast<std::uint32_t>(layout.topDown ? -layout.height : layout.height), 4);
    Put(file, 26, 1, 2);
    Put(file, 28, static_cast<std::uint32_t>(layout.bitCount), 2);
    Put(file, 30, layout.compression, 4);
    Put(file, 34, static_cast<std::uint32_t>(stride * rows), 4);
    if (layout.bitCount <= 8 && layout.paletteEntries >= 0) {
        Put(file, 46, static_cast<std::uint32_t>(paletteEntries), 4);
    }
    // Offset 54 serves both cases: it directly follows a 40-byte header and lies inside a longer
    // one.
    for (std::size_t i = 0; i < layout.masks.size(); ++i) {
        Put(file, 14 + 40 + 4 * i, layout.masks[i], 4);
    }
    // A changed seed keeps the palette from repeating the first pixel bytes.
    std::vector<std::uint8_t> palette = RandomBytes(4 * paletteEntries, layout.seed ^ 0x9E3779B9u);
    std::copy(palette.begin(), palette.end(),
              file.begin() + static_cast<std::ptrdiff_t>(offset - palette.size()));

    std::vector<std::uint8_t> pixels = RandomBytes(stride * rows, layout.seed);
    for (std::size_t y = 0; y < rows; ++y) {
        // Pixels are generated from the top row down and only their storage differs. Of 8 rows
        // stored bottom-up, row 0 goes to place 7.
        std::size_t stored = layout.topDown ? y : rows - 1 - y;
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * stride), stride,
                    file.begin() + static_cast<std::ptrdiff_t>(offset + stored * stride));
    }
    return file;
}

std::uint32_t PixelOffset(std::span<const std::uint8_t> bmp) {
    return static_cast<std::uint32_t>(bmp[10]) | static_cast<std::uint32_t>(bmp[11]) << 8 |
           static_cast<std::uint32_t>(bmp[12]) << 16 | static_cast<std::uint32_t>(bmp[13]) << 24;
}

} // namespace quib::test
