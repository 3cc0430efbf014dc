#include "skin/files/BandedBitmapLoader.h"

#include "platform/bytes/LittleEndian.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/DibHeader.h"
#include "skin/files/ReadOnlyFile.h"
#include "skin/files/SkinFileError.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>

namespace quib {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint16_t kBmpType = 0x4D42; // "BM"
constexpr std::size_t kHeightField = 8;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
// The largest header, its masks and a full colour table take 1164 bytes; a pixel offset further
// out leaves a gap that nothing reads, so only this much of it is held.
constexpr std::size_t kMaxInfoBytes = 64 * 1024;

// Fields beyond the end of a short info block read as zero.
std::uint32_t FieldAt(std::span<const std::uint8_t> block, std::size_t offset, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        std::size_t at = offset + static_cast<std::size_t>(i);
        if (at < block.size()) {
            value |= static_cast<std::uint32_t>(block[at]) << (8 * i);
        }
    }
    return value;
}

void SetHeightField(std::span<std::uint8_t> info, std::int32_t height) {
    bytes::PutLe32(info.subspan(kHeightField, 4).data(), static_cast<std::uint32_t>(height));
}

struct PixelLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    std::int64_t stride = 0;
    std::int64_t pixelOffset = 0;
    gfx::BmpLimits limits;
};

// Decodes one stored row; the info block's height field is patched to 1 for it. Drawing a
// band row by row gives the band's pixels without holding a decoded copy of the whole band.
gfx::Bitmap DecodeRow(std::span<std::uint8_t> info, const PixelLayout& layout,
                      std::span<const std::uint8_t> stored) {
    SetHeightField(info, 1);
    return gfx::DecodeDib(info, stored, layout.limits);
}

// Whether the codec draws rows from this header as this loader lays them out, checked on the
// header alone with a height of one row, so that a header it refuses costs no allocation.
bool Drawable(std::span<std::uint8_t> info, const PixelLayout& layout) {
    if (info.size() < kHeightField + 4 || layout.width <= 0 || layout.stride <= 0 ||
        static_cast<std::int64_t>(layout.width) * layout.height > layout.limits.maxPixels) {
        return false;
    }
    SetHeightField(info, 1);
    try {
        const gfx::DibHeader header = gfx::ParseDibHeader(info, layout.limits.maxPixels);
        return header.width == layout.width && header.stride == layout.stride;
    } catch (const gfx::BmpError&) {
        return false; // refused like a header that fails the checks: the picture stays
    }
}

void DrawStoredRow(std::span<std::uint8_t> info, const PixelLayout& layout,
                   std::span<const std::uint8_t> stored, gfx::Bitmap& bitmap, int y,
                   const std::string& path) {
    gfx::Bitmap row;
    try {
        row = DecodeRow(info, layout, stored);
    } catch (const gfx::BmpError& error) {
        throw InvalidBitmapError(path + ": row " + std::to_string(y) + ": " + error.what());
    }
    if (row.Width() != layout.width || row.Height() != 1) {
        throw InvalidBitmapError(path + ": row " + std::to_string(y) +
                                 " decoded to an unexpected size");
    }
    std::memcpy(bitmap.Row(y), row.Row(0),
                static_cast<std::size_t>(layout.width) * sizeof(gfx::Pixel));
}

// Draws the bands from the top; `rowsDrawn` counts the rows done, so that a caller can tell
// which rows hold pixels when a band fails.
void DrawBands(ReadOnlyFile& file, std::vector<std::uint8_t>& info, const PixelLayout& layout,
               gfx::Bitmap& bitmap, std::int64_t bandBudget, int& rowsDrawn) {
    const int bandHeight = BandHeight(layout.stride, layout.height, bandBudget);
    const auto stride = static_cast<std::size_t>(layout.stride);
    // Never larger than the pixel data the file holds: a header that promises huge rows cannot
    // make a short file allocate them, and a band the buffer cannot take is one the file ends
    // inside.
    const std::int64_t pixelBytes = file.Size() - layout.pixelOffset;
    std::vector<std::uint8_t> stored(
        static_cast<std::size_t>(std::min(layout.stride * bandHeight, pixelBytes)));
    for (const Band& band : PlanBands(layout.height, bandHeight)) {
        const int y1 = band.y0 + band.rows;
        const std::int64_t firstStored = layout.topDown ? band.y0 : layout.height - y1;
        const std::size_t bandBytes = stride * static_cast<std::size_t>(band.rows);
        file.Seek(layout.pixelOffset + layout.stride * firstStored);
        if (bandBytes > stored.size() ||
            file.Read(std::span(stored).first(bandBytes)) != bandBytes) {
            throw FileReadError(file.Path() + ": pixel data ends inside rows " +
                                std::to_string(band.y0) + " to " + std::to_string(y1 - 1));
        }
        for (int i = 0; i < band.rows; ++i) {
            const int y = layout.topDown ? band.y0 + i : y1 - 1 - i;
            DrawStoredRow(info, layout,
                          std::span(stored).subspan(stride * static_cast<std::size_t>(i), stride),
                          bitmap, y, file.Path());
        }
        rowsDrawn = y1;
    }
}

// An empty bitmap is not cleared first, since the bands write every pixel; if they stop
// early, the rows they did not reach are cleared as a resize would have left them.
void DrawIntoBitmap(ReadOnlyFile& file, std::vector<std::uint8_t>& info, const PixelLayout& layout,
                    gfx::Bitmap& bitmap, std::int64_t bandBudget) {
    const bool fresh = bitmap.Empty();
    if (fresh) {
        bitmap = gfx::Bitmap::Uninitialized(layout.width, layout.height);
    } else {
        bitmap.SetSize(layout.width, layout.height);
    }
    int rowsDrawn = 0;
    try {
        DrawBands(file, info, layout, bitmap, bandBudget, rowsDrawn);
    } catch (const SkinFileError&) {
        if (fresh) {
            auto rest = bitmap.Pixels().subspan(static_cast<std::size_t>(rowsDrawn) *
                                                static_cast<std::size_t>(layout.width));
            std::fill(rest.begin(), rest.end(), gfx::Pixel{0});
        }
        throw;
    }
}

} // namespace

int BandHeight(std::int64_t stride, int height, std::int64_t bandBudget) {
    std::int64_t budget = std::max(bandBudget, stride);
    std::int64_t rows = budget / stride;
    std::int64_t remainder = budget % stride;
    if (2 * remainder > stride || (2 * remainder == stride && rows % 2 == 1)) {
        ++rows;
    }
    rows = std::max<std::int64_t>(rows, 2);
    return static_cast<int>(std::min<std::int64_t>(rows, height));
}

std::vector<Band> PlanBands(int height, int bandHeight) {
    std::vector<Band> bands;
    for (int y0 = 0; y0 < height; y0 += bandHeight) {
        bands.push_back({y0, std::min(bandHeight, height - y0)});
    }
    return bands;
}

void LoadBitmapBanded(const std::string& fileName, gfx::Bitmap& bitmap, std::int64_t bandBudget,
                      const gfx::BmpLimits& limits) {
    ReadOnlyFile file = ReadOnlyFile::Open(fileName);
    std::array<std::uint8_t, kFileHeaderBytes> fileHeader{};
    if (file.Read(fileHeader) != fileHeader.size()) {
        throw FileReadError(fileName + ": shorter than the 14-byte BMP file header");
    }
    std::uint32_t pixelOffset = FieldAt(fileHeader, 10, 4);
    if (FieldAt(fileHeader, 0, 2) != kBmpType || pixelOffset < kFileHeaderBytes + 1 ||
        file.Size() <= static_cast<std::int64_t>(pixelOffset)) {
        return;
    }
    std::vector<std::uint8_t> info(
        std::min<std::size_t>(pixelOffset - kFileHeaderBytes, kMaxInfoBytes));
    if (file.Read(info) != info.size()) {
        throw FileReadError(fileName + ": the file ends inside its " + std::to_string(info.size()) +
                            "-byte info header and colour table");
    }
    std::uint32_t compression = FieldAt(info, 16, 4);
    if (compression == kRle8 || compression == kRle4) {
        return;
    }
    auto width = static_cast<std::int32_t>(FieldAt(info, 4, 4));
    auto signedHeight = static_cast<std::int32_t>(FieldAt(info, kHeightField, 4));
    auto bitCount = static_cast<std::int64_t>(FieldAt(info, 14, 2));
    std::int64_t height =
        signedHeight < 0 ? -static_cast<std::int64_t>(signedHeight) : signedHeight;
    std::int64_t stride = std::abs(((width * bitCount + 31) & ~std::int64_t{31}) / 8);
    if (height > std::numeric_limits<int>::max() || height > limits.maxPixels || width < 0 ||
        width > limits.maxPixels) {
        return;
    }
    if (height == 0) {
        bitmap.SetSize(width, 0); // nothing to draw, so nothing of the header is tried
        return;
    }
    PixelLayout layout{width, static_cast<int>(height), signedHeight < 0, stride, pixelOffset,
                       limits};
    if (!Drawable(info, layout)) {
        return;
    }
    DrawIntoBitmap(file, info, layout, bitmap, bandBudget);
}

} // namespace quib
