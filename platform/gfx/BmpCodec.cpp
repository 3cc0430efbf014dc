/*
 * Decodes BMP data from memory or from a file into a Bitmap, and encodes a Bitmap as a 24-bit BMP.
 * Both whole-file readers check the file header first, then parse the info header and colours that
 * lie before the pixel offset, and only then touch pixels. From memory the rows are decoded in one
 * go; from a file, run-length data is loaded whole while plain rows pass through a small chunk
 * buffer. The file reader shares one descriptor across these steps, so they must read in file
 * order. Failures surface as BmpError.
 */
#include "platform/gfx/BmpCodec.h"

#include "platform/bytes/LittleEndian.h"
#include "platform/gfx/DibHeader.h"
#include "platform/gfx/DibPixels.h"
#include "platform/os/Transfer.h"
#include "platform/os/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace gfx {

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
// Larger than any file the pixel limit lets through with its headers.
constexpr std::int64_t kMaxFileBytes = std::int64_t{1} << 30;
constexpr std::int64_t kChunkBytes = 256 * 1024;

// Reads errno, so it must be called straight after the call that failed.
std::string SystemError(const std::string& what, const std::string& path) {
    return "BMP: " + what + " " + path + ": " + std::strerror(errno);
}

// Checks the 14-byte file header at the start of `head` against the file's size and returns the
// pixel data offset.
std::uint32_t CheckFileHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
    // `head` may be the whole file or just its first bytes, which is why the file size comes
    // separately for the offset check.
    if (head.size() < kFileHeader)
        throw BmpError("BMP: file of " + std::to_string(fileSize) +
                       " bytes is too short for the 14-byte file header");
    if (head[0] != 'B' || head[1] != 'M')
        throw BmpError("BMP: not a bitmap file (it does not begin with \"BM\")");
    const std::uint32_t offset = bytes::Le32(head, 10);
    // An offset equal to the file size passes here; whether that is acceptable depends on the
    // dimensions, which are not parsed yet.
    if (offset > fileSize)
        throw BmpError("BMP: pixel data offset " + std::to_string(offset) + " beyond the file's " +
                       std::to_string(fileSize) + " bytes");
    // Callers subtract the header size from the offset as unsigned numbers, so a smaller offset
    // would wrap to a huge length.
    if (offset < kFileHeader)
        throw BmpError("BMP: pixel data offset " + std::to_string(offset) +
                       " inside the file header");
    return offset;
}

// Only a picture with no pixels may have its data offset at the very end of the file.
void CheckPixelDataPresent(const DibHeader& header, std::uint32_t offset, std::uint64_t fileSize) {
    if (offset == fileSize && header.width > 0 && header.height > 0)
        throw BmpError("BMP: no pixel data after offset " + std::to_string(offset));
}

// A file opened for reading whole-file bitmaps; I/O failures throw BmpError naming the file.
class BmpFileReader {
public:
    explicit BmpFileReader(const std::string& path)
        : path_(path)
        , fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_.Get() < 0)
            throw BmpError(SystemError("cannot open", path));
        struct stat st {};
        if (::fstat(fd_.Get(), &st) != 0)
            throw BmpError(SystemError("cannot read", path));
        // Opening a directory read-only succeeds, and a pipe has no meaningful size, so the type
        // is checked before st_size is used.
        if (!S_ISREG(st.st_mode))
            throw BmpError("BMP: " + path + " is not a regular file");
        if (st.st_size > kMaxFileBytes)
            throw BmpError("BMP: " + path + " has " + std::to_string(st.st_size) +
                           " bytes, more than a bitmap within the limits can need");
        size_ = static_cast<std::uint64_t>(st.st_size);
    }

    std::uint64_t Size() const { return size_; }

    // Reads up to n bytes; fewer only at the end of the file (which may shrink while it is read).
    std::size_t Read(std::uint8_t* into, std::size_t n) {
        const os::Transfer read = os::ReadFully(fd_.Get(), into, n);
        if (read.failed)
            throw BmpError(SystemError("cannot read", path_));
        return read.done;
    }

private:
    std::string path_;
    os::UniqueFd fd_;
    std::uint64_t size_ = 0;
};

// Stored rows are read a few at a time into one small buffer, so that the file's bytes never
// need a second full-size copy. The buffer is never larger than the pixel data the file holds:
// a header that promises huge rows cannot make a short file allocate them, and a chunk the
// buffer cannot hold is one the file ends inside.
Bitmap ReadRowsInChunks(BmpFileReader& file, std::uint32_t offset, const DibHeader& header) {
    // The pixels start out unspecified, so the loop below must have every row decoded, even those
    // the file lacks.
    Bitmap out = Bitmap::Uninitialized(header.width, header.height);
    if (out.Empty())
        return out;
    // With a stride of 3000 bytes this gives 262144 / 3000 = 87 rows per chunk. A stride above 256
    // KiB would give 0 and the loop would never advance, hence the minimum of 1.
    const std::int64_t rowsPerChunk = std::max<std::int64_t>(1, kChunkBytes / header.stride);
    const auto pixelBytes = static_cast<std::int64_t>(file.Size() - offset);
    std::vector<std::uint8_t> chunk(
        static_cast<std::size_t>(std::min(rowsPerChunk * header.stride, pixelBytes)));
    bool ended = false;
    // Reading continues from the current file position, so the caller must already have consumed
    // exactly the bytes before `offset`.
    for (std::int64_t first = 0; first < header.height; first += rowsPerChunk) {
        const std::int64_t count = std::min(rowsPerChunk, header.height - first);
        const std::size_t wanted =
            std::min(static_cast<std::size_t>(count * header.stride), chunk.size());
        const std::size_t got = ended ? 0 : file.Read(chunk.data(), wanted);
        // A short chunk means the data has run out. Later chunks skip the read but are still
        // passed to the decoder with zero bytes, so that their rows get written too.
        ended = got < static_cast<std::size_t>(count * header.stride);
        DecodeStoredRows(header, first, count, {chunk.data(), got}, out);
    }
    return out;
}

} // namespace

Bitmap DecodeDib(std::span<const std::uint8_t> infoAndColours, std::span<const std::uint8_t> pixels,
                 const BmpLimits& limits) {
    return DecodeDibPixels(ParseDibHeader(infoAndColours, limits.maxPixels), pixels);
}

Bitmap DecodeDib(std::span<const std::uint8_t> infoAndColours,
                 std::span<const std::uint8_t> pixels) {
    return DecodeDib(infoAndColours, pixels, BmpLimits{});
}

Bitmap DecodeBmp(std::span<const std::uint8_t> file, const BmpLimits& limits) {
    const std::uint32_t offset = CheckFileHeader(file, file.size());
    // The header check has established 14 <= offset <= file size, which keeps both this subspan
    // and the pixel one below in bounds.
    const DibHeader header =
        ParseDibHeader(file.subspan(kFileHeader, offset - kFileHeader), limits.maxPixels);
    CheckPixelDataPresent(header, offset, file.size());
    return DecodeDibPixels(header, file.subspan(offset));
}

Bitmap DecodeBmp(std::span<const std::uint8_t> file) {
    return DecodeBmp(file, BmpLimits{});
}

std::vector<std::uint8_t> EncodeBmp24(const Bitmap& bitmap) {
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and gets (15 + 3) / 4
    // * 4 = 16. The 64-bit arithmetic keeps large widths from overflowing int.
    const std::int64_t stride = (std::int64_t{bitmap.Width()} * 3 + 3) / 4 * 4;
    const std::int64_t pixelBytes = stride * bitmap.Height();
    const std::int64_t total = kFileHeader + kInfoHeader + pixelBytes;
    // The size fields in the headers are 32 bits wide, so a larger total could not be stored.
    if (total > UINT32_MAX)
        throw BmpError("BMP: " + std::to_string(bitmap.Width()) + " x " +
                       std::to_string(bitmap.Height()) + " pixels do not fit in a BMP file");
    // The vector starts zeroed, which supplies the header fields not set below and the padding at
    // the end of each row.
    std::vector<std::uint8_t> file(static_cast<std::size_t>(total));
    std::uint8_t* h = file.data();
    h[0] = 'B';
    h[1] = 'M';
    bytes::PutLe32(h + 2, static_cast<std::uint32_t>(total));
    bytes::PutLe32(h + 10, kFileHeader + kInfoHeader);
    std::uint8_t* info = h + kFileHeader;
    bytes::PutLe32(info, kInfoHeader);
    bytes::PutLe32(info + 4, bitmap.Width());
    // A positive height marks the rows as stored bottom first, matching the loop below.
    bytes::PutLe32(info + 8, bitmap.Height());
    bytes::PutLe16(info + 12, 1);
    bytes::PutLe16(info + 14, 24);
    bytes::PutLe32(info + 20, static_cast<std::uint32_t>(pixelBytes));
    bytes::PutLe32(info + 24, 2835); // 72 dots per inch
    bytes::PutLe32(info + 28, 2835);
    std::uint8_t* rows = info + kInfoHeader;
    for (int y = 0; y < bitmap.Height(); ++y) {
        // The top row goes last: with a height of 3, row 0 is written at 2 * stride and row 2 at
        // 0.
        std::uint8_t* dst = rows + (bitmap.Height() - 1 - y) * stride;
        const Pixel* src = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x, dst += 3) {
            // Bytes are stored blue, green, red; the pixel's unused top byte is dropped.
            dst[0] = src[x] & 0xFF;
            dst[1] = (src[x] >> 8) & 0xFF;
            dst[2] = (src[x] >> 16) & 0xFF;
        }
    }
    return file;
}

Bitmap ReadBmpFile(const std::string& path) {
    BmpFileReader file(path);
    std::uint8_t head[kFileHeader];
    const std::size_t headRead = file.Read(head, kFileHeader);
    const std::uint32_t offset = CheckFileHeader({head, headRead}, file.Size());
    std::vector<std::uint8_t> info(offset - kFileHeader);
    // Shrinks to the bytes actually read, so the parser does not take leftover zeros for header
    // data if the file ended early.
    info.resize(file.Read(info.data(), info.size()));
    const DibHeader header = ParseDibHeader(info, BmpLimits{}.maxPixels);
    CheckPixelDataPresent(header, offset, file.Size());
    // Run-length rows have no fixed byte length, so they cannot be split into chunks by stride and
    // are read whole.
    if (IsRunLength(header)) {
        std::vector<std::uint8_t> pixels(file.Size() - offset);
        pixels.resize(file.Read(pixels.data(), pixels.size()));
        return DecodeDibPixels(header, pixels);
    }
    return ReadRowsInChunks(file, offset, header);
}

void WriteBmpFile(const std::string& path, const Bitmap& bitmap) {
    // Encoding comes before the open, so a bitmap too large to encode throws before O_TRUNC
    // empties an existing file.
    const std::vector<std::uint8_t> file = EncodeBmp24(bitmap);
    os::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0)
        throw BmpError(SystemError("cannot create", path));
    // The close is checked as well, since some file systems report a failed write only then.
    if (os::WriteFully(fd.Get(), file.data(), file.size()).failed || !fd.Close())
        throw BmpError(SystemError("cannot write", path));
}

} // namespace gfx
