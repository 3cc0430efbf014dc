/*
 * Turns stored pixel data into a bitmap, guided by a DibHeader that has already been checked.
 * Uncompressed and bit-field rows go through DecodeStoredRows, which finds each row's place, works
 * out how many pixels the data covers and lets DecodeRow pick the loop for the bit count.
 * Run-length data goes to RleDecoder instead, which walks the stream with a read position and a
 * current pixel. In both paths short input ends the decoding early rather than failing.
 */
#include "platform/gfx/DibPixels.h"

#include "platform/bytes/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace gfx {

static_assert(std::endian::native == std::endian::little, "pixel loads assume little-endian");

namespace {

// Copies through memcpy because src may have any alignment, for instance at the second pixel group
// of a 24-bit row.
std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void Indexed1(const std::uint8_t* src, int n, const Pixel* pal, Pixel* dst) {
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const std::uint8_t b = *src++;
        for (int bit = 0; bit < 8; ++bit)
            dst[x + bit] = pal[(b >> (7 - bit)) & 1];
    }
    // The last, partly used byte is read only when pixels remain, so a row that is a multiple of 8
    // wide reads nothing extra.
    for (int bit = 0; x < n; ++x, ++bit)
        dst[x] = pal[(*src >> (7 - bit)) & 1];
}

void Indexed4(const std::uint8_t* src, int n, const Pixel* pal, Pixel* dst) {
    int x = 0;
    for (; x + 2 <= n; x += 2) {
        const std::uint8_t b = *src++;
        dst[x] = pal[b >> 4];
        dst[x + 1] = pal[b & 0x0F];
    }
    if (x < n)
        dst[x] = pal[*src >> 4];
}

void Indexed8(const std::uint8_t* src, int n, const Pixel* pal, Pixel* dst) {
    for (int x = 0; x < n; ++x)
        dst[x] = pal[src[x]];
}

// Four pixels come from three little-endian words: B0G0R0B1 G1R1B2G2 R2B3G3R3.
void Rgb24(const std::uint8_t* src, int n, Pixel* dst) {
    int x = 0;
    // Each round reads exactly the 12 bytes of its four pixels; the loop below takes the last one
    // to three pixels byte by byte, so no load goes past them.
    for (; x + 4 <= n; x += 4, src += 12) {
        const std::uint32_t w0 = Load32(src);
        const std::uint32_t w1 = Load32(src + 4);
        const std::uint32_t w2 = Load32(src + 8);
        dst[x] = w0 & 0xFFFFFF;
        // Blue of the second pixel is the top byte of w0; its green and red are the low half of
        // w1, moved up by 8.
        dst[x + 1] = (w0 >> 24) | ((w1 & 0xFFFF) << 8);
        dst[x + 2] = (w1 >> 16) | ((w2 & 0xFF) << 16);
        dst[x + 3] = w2 >> 8;
    }
    for (; x < n; ++x, src += 3)
        dst[x] = src[0] | (src[1] << 8) | (static_cast<Pixel>(src[2]) << 16);
}

void Xrgb32(const std::uint8_t* src, int n, Pixel* dst) {
    for (int x = 0; x < n; ++x)
        dst[x] = Load32(src + 4 * x) & 0xFFFFFF;
}

// Channels come in the order red, green, blue. Masking with indexMask keeps each index inside its
// table, whatever v holds.
Pixel FromFields(std::uint32_t v, const std::array<DibChannel, 3>& ch) {
    return (static_cast<Pixel>(ch[0].table[(v >> ch[0].shift) & ch[0].indexMask]) << 16) |
           (static_cast<Pixel>(ch[1].table[(v >> ch[1].shift) & ch[1].indexMask]) << 8) |
           ch[2].table[(v >> ch[2].shift) & ch[2].indexMask];
}

void Fields16(const std::uint8_t* src, int n, const std::array<DibChannel, 3>& ch, Pixel* dst) {
    for (int x = 0; x < n; ++x, src += 2)
        dst[x] = FromFields(bytes::Le16(src), ch);
}

void Fields32(const std::uint8_t* src, int n, const std::array<DibChannel, 3>& ch, Pixel* dst) {
    for (int x = 0; x < n; ++x, src += 4)
        dst[x] = FromFields(Load32(src), ch);
}

// True when each channel is already a full byte in its Pixel position, so a row needs only its top
// byte cleared and no table lookups.
bool IsXrgb(const std::array<DibChannel, 3>& ch) {
    return ch[0].shift == 16 && ch[1].shift == 8 && ch[2].shift == 0 && ch[0].indexMask == 0xFF &&
           ch[1].indexMask == 0xFF && ch[2].indexMask == 0xFF;
}

// Expects src to hold at least n pixels; DecodeStoredRows lowers n for a row that is cut short.
void DecodeRow(const DibHeader& h, const std::uint8_t* src, int n, Pixel* dst) {
    switch (h.bitCount) {
    case 1:
        return Indexed1(src, n, h.palette.data(), dst);
    case 4:
        return Indexed4(src, n, h.palette.data(), dst);
    case 8:
        return Indexed8(src, n, h.palette.data(), dst);
    case 16:
        return Fields16(src, n, h.channels, dst);
    case 24:
        return Rgb24(src, n, dst);
    default:
        if (IsXrgb(h.channels))
            return Xrgb32(src, n, dst);
        return Fields32(src, n, h.channels, dst);
    }
}

// Run-length encoded rows, stored bottom row first. Runs are clipped to the row, a delta or
// end of line that leaves the image ends the decoding, and so does the end of the data.
class RleDecoder {
public:
    RleDecoder(const DibHeader& h, std::span<const std::uint8_t> data, Bitmap& out)
        : h_(h)
        , data_(data)
        , out_(out)
        , four_(h.compression == DibCompression::Rle4) {}

    void Run() {
        while (y_ < h_.height && Has(2)) {
            const std::uint8_t count = data_[pos_];
            const std::uint8_t value = data_[pos_ + 1];
            pos_ += 2;
            // A nonzero first byte is a run length. After a zero, the second byte is a command: 0
            // ends the line, 1 ends the picture, 2 moves the position, and 3 or more counts
            // literal pixels.
            if (count > 0) {
                Repeat(count, value);
                continue;
            }
            if (value == 0) {
                x_ = 0;
                ++y_;
            } else if (value == 1) {
                return;
            } else if (value == 2) {
                if (!Has(2))
                    return;
                // Clamping to the width keeps x_ bounded; pixels that follow on this line are then
                // dropped. A y_ past the top ends the loop in Run.
                x_ = std::min<std::int64_t>(x_ + data_[pos_], h_.width);
                y_ += data_[pos_ + 1];
                pos_ += 2;
            } else {
                Literal(value);
            }
        }
    }

private:
    // pos_ never exceeds the data size, so this unsigned subtraction cannot wrap.
    bool Has(std::size_t n) const { return data_.size() - pos_ >= n; }

    // Relies on y_ < h_.height, which Run tests before each command. y_ counts from the bottom, so
    // row 0 of the stream lands in the last bitmap row.
    void Put(std::uint8_t index) {
        if (x_ < h_.width)
            out_.Row(h_.height - 1 - static_cast<int>(y_))[x_] = h_.palette[index];
        ++x_;
    }

    void Repeat(int count, std::uint8_t value) {
        // In 4-bit data the two halves of the byte alternate, high half first: count 5 with value
        // 0x12 writes 1, 2, 1, 2, 1.
        for (int i = 0; i < count && x_ < h_.width; ++i)
            Put(four_ ? ((i & 1) ? value & 0x0F : value >> 4) : value);
    }

    // Absolute mode: `count` indexes follow, their bytes padded to a 16-bit boundary.
    void Literal(int count) {
        const std::size_t bytes = four_ ? (count + 1) / 2 : count;
        const std::size_t present = std::min(bytes, data_.size() - pos_);
        for (int i = 0; i < count && x_ < h_.width; ++i) {
            const std::size_t at = four_ ? i / 2 : i;
            if (at >= present)
                break;
            const std::uint8_t b = data_[pos_ + at];
            Put(four_ ? ((i & 1) ? b & 0x0F : b >> 4) : b);
        }
        // Skips the full padded length even when pixels were clipped, so that the next command is
        // found: 5 pixels of 4 bits take 3 bytes and move pos_ by 4. The minimum keeps pos_ within
        // the data.
        pos_ = std::min(data_.size(), pos_ + ((bytes + 1) & ~std::size_t{1}));
    }

    const DibHeader& h_;
    std::span<const std::uint8_t> data_;
    Bitmap& out_;
    const bool four_;
    std::size_t pos_ = 0;
    std::int64_t x_ = 0;
    std::int64_t y_ = 0;
};

} // namespace

bool IsRunLength(const DibHeader& header) {
    return header.compression == DibCompression::Rle8 || header.compression == DibCompression::Rle4;
}

// For formats without run lengths only. The stored rows asked for must lie within the picture,
// since out.Row is called for each without a check.
void DecodeStoredRows(const DibHeader& h, std::int64_t first, std::int64_t count,
                      std::span<const std::uint8_t> bytes, Bitmap& out) {
    const auto size = static_cast<std::int64_t>(bytes.size());
    for (std::int64_t stored = first; stored < first + count; ++stored) {
        const int y = static_cast<int>(h.topDown ? stored : h.height - 1 - stored);
        Pixel* row = out.Row(y);
        const std::int64_t offset = (stored - first) * h.stride;
        int n = 0;
        if (offset < size) {
            const std::int64_t present = std::min(h.stride, size - offset);
            // Counts only pixels whose bits are all present: 7 bytes of a 24-bit row give 56 / 24
            // = 2 pixels, and the fill below blackens the rest.
            n = static_cast<int>(std::min<std::int64_t>(h.width, present * 8 / h.bitCount));
            DecodeRow(h, bytes.data() + offset, n, row);
        }
        std::fill(row + n, row + h.width, Pixel{0});
    }
}

Bitmap DecodeDibPixels(const DibHeader& header, std::span<const std::uint8_t> pixels) {
    if (IsRunLength(header)) {
        Bitmap out(header.width, header.height);
        if (!out.Empty())
            RleDecoder(header, pixels, out).Run();
        return out;
    }
    // May start uninitialized because DecodeStoredRows writes every pixel of each row. A
    // run-length stream can skip pixels, so that path does not.
    Bitmap out = Bitmap::Uninitialized(header.width, header.height);
    if (!out.Empty())
        DecodeStoredRows(header, 0, header.height, pixels, out);
    return out;
}

} // namespace gfx
