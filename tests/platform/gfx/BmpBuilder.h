#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace gfxtest {

using Bytes = std::vector<std::uint8_t>;

// The fields of a BMP file to build; the defaults make a valid 24-bit file with a 40-byte
// info header once width, height and pixels are set.
struct BmpFields {
    std::uint32_t headerSize = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    // Written at offset 40 of the info header: inside it for headers of 52 bytes and more,
    // right after it for a 40-byte header.
    std::vector<std::uint32_t> masks;
    std::vector<std::uint32_t> palette; // 0x00RRGGBB; 3-byte entries for a 12-byte header
    Bytes pixels;
    std::optional<std::uint32_t> pixelOffset; // default: right after the colour table
};

inline void Put(Bytes& b, std::size_t at, std::uint64_t value, int size) {
    if (b.size() < at + size)
        b.resize(at + size);
    for (int i = 0; i < size; ++i)
        b[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline Bytes InfoAndColours(const BmpFields& f) {
    Bytes info(f.headerSize);
    Put(info, 0, f.headerSize, 4);
    if (f.headerSize == 12) {
        Put(info, 4, static_cast<std::uint16_t>(f.width), 2);
        Put(info, 6, static_cast<std::uint16_t>(f.height), 2);
        Put(info, 8, f.planes, 2);
        Put(info, 10, f.bitCount, 2);
    } else {
        Put(info, 4, static_cast<std::uint32_t>(f.width), 4);
        Put(info, 8, static_cast<std::uint32_t>(f.height), 4);
        Put(info, 12, f.planes, 2);
        Put(info, 14, f.bitCount, 2);
        if (f.headerSize >= 40) {
            Put(info, 16, f.compression, 4);
            Put(info, 32, f.colorsUsed, 4);
        }
    }
    for (std::size_t i = 0; i < f.masks.size(); ++i)
        Put(info, 40 + 4 * i, f.masks[i], 4);
    const int entry = f.headerSize == 12 ? 3 : 4;
    for (std::uint32_t c : f.palette)
        Put(info, info.size(), c, entry);
    return info;
}

inline Bytes BuildBmp(const BmpFields& f) {
    const Bytes info = InfoAndColours(f);
    const std::uint32_t offset = f.pixelOffset.value_or(14 + info.size());
    Bytes file{'B', 'M'};
    Put(file, 2, 14 + info.size() + f.pixels.size(), 4);
    Put(file, 10, offset, 4);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), f.pixels.begin(), f.pixels.end());
    return file;
}

// Concatenates stored rows, each padded with zeros to a whole number of 32-bit words.
inline Bytes PaddedRows(const std::vector<Bytes>& rows) {
    Bytes out;
    for (const Bytes& row : rows) {
        out.insert(out.end(), row.begin(), row.end());
        out.resize(out.size() + (4 - row.size() % 4) % 4);
    }
    return out;
}

} // namespace gfxtest
