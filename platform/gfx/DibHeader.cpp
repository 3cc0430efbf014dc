/*
 * Turns the raw bytes of a bitmap info header into a checked DibHeader, or throws BmpError through
 * Fail. ParseDibHeader first makes sure that the whole header is present, then reads the raw
 * fields, checks compression and dimensions, and only then narrows the values to int. The bit
 * count finally decides what else is read: a palette up to 8 bits, channel masks for 16 and 32
 * bits, nothing more for 24. Each later step relies on the checks before it, so their order
 * matters.
 */
#include "platform/gfx/DibHeader.h"

#include "platform/bytes/LittleEndian.h"
#include "platform/gfx/BmpCodec.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <string>

namespace gfx {

namespace {

constexpr std::uint32_t kCoreHeader = 12;
constexpr std::uint32_t kOs2ShortHeader = 16;
constexpr std::uint32_t kInfoHeader = 40;
constexpr std::uint32_t kOs2Header = 64;

// The compression values of the info headers; OS/2 headers share 0, 1 and 2 and give 3 and 4
// other meanings.
enum : std::uint32_t {
    kBiRgb = 0,
    kBiRle8 = 1,
    kBiRle4 = 2,
    kBiBitFields = 3,
    kBiJpeg = 4,
    kBiPng = 5,
    kBiAlphaBitFields = 6,
};

[[noreturn]] void Fail(const std::string& what) {
    throw BmpError("BMP: " + what);
}

bool KnownHeaderSize(std::uint32_t size) {
    switch (size) {
    case 12:
    case 16:
    case 40:
    case 52:
    case 56:
    case 64:
    case 108:
    case 124:
        return true;
    default:
        return false;
    }
}

// Of the OS/2 sizes, only those handled apart from the Windows headers count here; the 12-byte
// core header is tested by its own constant.
bool IsOs2(std::uint32_t headerSize) {
    return headerSize == kOs2ShortHeader || headerSize == kOs2Header;
}

// The fields that sit at different places in the core and the other headers.
struct RawFields {
    // Width and height are 64 bits wide so that negating a height and multiplying the two cannot
    // overflow.
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t colorsUsed = 0;
};

RawFields ReadRawFields(std::span<const std::uint8_t> info, std::uint32_t headerSize) {
    RawFields f;
    // The core header stores its dimensions as unsigned 16-bit values, so its height cannot be
    // negative and its rows are always bottom first.
    if (headerSize == kCoreHeader) {
        f.width = bytes::Le16(info, 4);
        f.height = bytes::Le16(info, 6);
        f.planes = bytes::Le16(info, 8);
        f.bitCount = bytes::Le16(info, 10);
        return f;
    }
    // The cast restores the sign: a negative height marks rows stored top first, and a negative
    // width is rejected later.
    f.width = static_cast<std::int32_t>(bytes::Le32(info, 4));
    f.height = static_cast<std::int32_t>(bytes::Le32(info, 8));
    f.planes = bytes::Le16(info, 12);
    f.bitCount = bytes::Le16(info, 14);
    // The 16-byte header ends before these fields, so the defaults stand: no compression and a
    // full colour table.
    if (headerSize >= kInfoHeader) {
        f.compression = bytes::Le32(info, 16);
        f.colorsUsed = bytes::Le32(info, 32);
    }
    return f;
}

DibCompression CheckCompression(const RawFields& f, std::uint32_t headerSize) {
    const std::uint32_t bits = f.bitCount;
    const std::string bitText = std::to_string(bits) + "-bit";
    // These two tests must come before the switch, which would take 3 for bit fields and 4 for
    // JPEG.
    if (IsOs2(headerSize) && f.compression == 3)
        Fail("Huffman-coded OS/2 pixels are not supported");
    if (IsOs2(headerSize) && f.compression == 4)
        Fail("24-bit run-length encoded OS/2 pixels are not supported");
    switch (f.compression) {
    case kBiRgb:
        // The core header allows neither 16 nor 32 bits per pixel; the later headers do.
        if (headerSize == kCoreHeader
                ? (bits != 1 && bits != 4 && bits != 8 && bits != 24)
                : (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
            Fail("unsupported bit count " + std::to_string(bits));
        return DibCompression::None;
    case kBiRle8:
        if (bits != 8)
            Fail("8-bit run-length encoding with " + bitText + " pixels");
        return DibCompression::Rle8;
    case kBiRle4:
        if (bits != 4)
            Fail("4-bit run-length encoding with " + bitText + " pixels");
        return DibCompression::Rle4;
    case kBiBitFields:
    case kBiAlphaBitFields:
        if (bits != 16 && bits != 32)
            Fail("bit-field masks with " + bitText + " pixels");
        return DibCompression::BitFields;
    case kBiJpeg:
    case kBiPng:
        Fail("embedded JPEG or PNG pixel data is not supported");
    default:
        Fail("unknown compression " + std::to_string(f.compression));
    }
}

// Zero width or height passes and leads to an empty bitmap.
void CheckDimensions(const RawFields& f, std::int64_t maxPixels) {
    if (f.width < 0)
        Fail("negative width " + std::to_string(f.width));
    // INT_MIN has no positive counterpart in int, so the later narrowing of the negated height
    // would not hold it.
    if (f.height == INT_MIN)
        Fail("height " + std::to_string(f.height) + " has no top-row-first equivalent");
    const std::int64_t height = f.height < 0 ? -f.height : f.height;
    if (f.width * height > maxPixels)
        Fail(std::to_string(f.width) + " x " + std::to_string(height) +
             " pixels exceed the limit of " + std::to_string(maxPixels));
}

// Builds the lookup that turns a masked field into an 8-bit value. A zero mask gives indexMask 0
// and a table of zeros, so that channel reads as 0 for every pixel.
DibChannel ChannelFromMask(std::uint32_t mask, const char* name) {
    DibChannel c;
    if (mask == 0)
        return c;
    std::uint32_t shift = std::countr_zero(mask);
    std::uint32_t bits = std::popcount(mask);
    const std::uint64_t run = static_cast<std::uint64_t>(mask) >> shift;
    // A single run of ones shares no bit with itself plus one: 0x7C00 shifts down to 0x1F, and
    // 0x1F & 0x20 is 0. A mask with a gap, shifted down to 5, gives 5 & 6 = 4 and is refused.
    if ((run & (run + 1)) != 0) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", mask);
        Fail(std::string(name) + " mask " + hex + " is not one run of bits");
    }
    // Drops the low bits of a wide channel so that the index fits the 256-entry table: mask
    // 0x3FF00000 goes from shift 20 and 10 bits to shift 22 and 8 bits.
    if (bits > 8) {
        shift += bits - 8;
        bits = 8;
    }
    c.shift = shift;
    c.indexMask = (1u << bits) - 1;
    // Scales with rounding so that the largest index reaches 255: for 5 bits, 16 becomes 4095 / 31
    // = 132 and 31 becomes 255.
    for (std::uint32_t v = 0; v <= c.indexMask; ++v)
        c.table[v] = static_cast<std::uint8_t>((v * 255 + c.indexMask / 2) / c.indexMask);
    return c;
}

// The masks of 16- and 32-bit pixels: the defaults, or those inside the header or right after
// a 40-byte one.
void ReadMasks(std::span<const std::uint8_t> info, const RawFields& f, DibHeader& h) {
    std::uint32_t masks[3];
    if (h.compression != DibCompression::BitFields) {
        if (h.bitCount == 16) {
            masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
        }
    } else {
        const std::size_t maskBytes = f.compression == kBiAlphaBitFields ? 16 : 12;
        // Only the 40-byte header needs this test, as its masks lie beyond the header size already
        // checked.
        if (h.headerSize == kInfoHeader && info.size() < kInfoHeader + maskBytes)
            Fail("bit-field masks missing after the info header");
        // One offset serves both layouts: just after a 40-byte header, or inside a longer one.
        for (int i = 0; i < 3; ++i)
            masks[i] = bytes::Le32(info, kInfoHeader + 4 * i);
    }
    h.channels[0] = ChannelFromMask(masks[0], "red");
    h.channels[1] = ChannelFromMask(masks[1], "green");
    h.channels[2] = ChannelFromMask(masks[2], "blue");
}

// The colour table right after the header; entries it lacks stay black.
void ReadPalette(std::span<const std::uint8_t> info, const RawFields& f, DibHeader& h) {
    const std::size_t tableStart = h.headerSize;
    const std::uint32_t capacity = 1u << h.bitCount;
    // Zero means a full table, and larger counts are capped: 300 colours at 4 bits become 16. As
    // this runs for at most 8 bits per pixel, the count stays within the 256 palette entries.
    const std::uint32_t wanted = f.colorsUsed == 0 ? capacity : std::min(f.colorsUsed, capacity);
    // Core header tables hold 3 bytes per colour, the others 4, of which the last is ignored.
    const std::size_t entrySize = h.headerSize == kCoreHeader ? 3 : 4;
    // Counts whole entries only, so a table cut off in the middle of a colour is not read past its
    // end.
    const std::size_t present =
        info.size() > tableStart ? (info.size() - tableStart) / entrySize : 0;
    const std::size_t count = std::min<std::size_t>(wanted, present);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = info.data() + tableStart + i * entrySize;
        h.palette[i] = (static_cast<Pixel>(e[2]) << 16) | (static_cast<Pixel>(e[1]) << 8) | e[0];
    }
}

} // namespace

DibHeader ParseDibHeader(std::span<const std::uint8_t> info, std::int64_t maxPixels) {
    if (info.size() < 4)
        Fail("info header missing (" + std::to_string(info.size()) +
             " bytes before the pixel data)");
    DibHeader h;
    h.headerSize = bytes::Le32(info, 0);
    if (!KnownHeaderSize(h.headerSize))
        Fail("unknown info header size " + std::to_string(h.headerSize));
    // The fixed offsets used by ReadRawFields lie within the header size, so this check covers all
    // its reads.
    if (info.size() < h.headerSize)
        Fail("info header of " + std::to_string(h.headerSize) + " bytes, but only " +
             std::to_string(info.size()) + " bytes before the pixel data");

    const RawFields f = ReadRawFields(info, h.headerSize);
    if (f.planes != 1)
        Fail(std::to_string(f.planes) + " colour planes; only 1 is valid");
    h.compression = CheckCompression(f, h.headerSize);
    CheckDimensions(f, maxPixels);
    h.width = static_cast<int>(f.width);
    h.height = static_cast<int>(f.height < 0 ? -f.height : f.height);
    h.topDown = f.height < 0;
    h.bitCount = static_cast<int>(f.bitCount);
    if (h.topDown &&
        (h.compression == DibCompression::Rle8 || h.compression == DibCompression::Rle4))
        Fail("run-length encoded pixels must be stored bottom row first");
    // Rounds the row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which take 3 words
    // or 12 bytes.
    h.stride = (f.width * f.bitCount + 31) / 32 * 4;

    if (h.bitCount <= 8)
        ReadPalette(info, f, h);
    else if (h.bitCount != 24)
        ReadMasks(info, f, h);
    return h;
}

} // namespace gfx
