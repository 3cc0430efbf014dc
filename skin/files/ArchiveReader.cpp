/*
 * Reads counted archive entries in sequence, checking the sizes a file declares before memory is
 * allocated for them. The constructor takes the count, after which ReadEntryHeader and
 * InflateEntry must alternate, since both work from the one file position. Inflation may read past
 * the end of a stream and then moves the position back, so the next header is read from its own
 * first byte.
 */
#include "skin/files/ArchiveReader.h"

#include "platform/bytes/LittleEndian.h"
#include "skin/files/SkinFileError.h"

#include <algorithm>
#include <array>
#include <zlib.h>

namespace quib {

namespace {

// Length, size and the shortest zlib stream (2-byte header, an empty final block, Adler-32).
constexpr std::int64_t kMinEntryBytes = 4 + 4 + 8;
// No deflate stream inflates to more than 1032 times its length.
constexpr std::int64_t kMaxDeflateRatio = 1032;

// Owns a zlib inflate state, so that inflateEnd runs also when InflateEntry throws. It cannot be
// copied, since two copies would release the same state twice.
class Inflater {
public:
    Inflater() {
        if (inflateInit(&stream_) != Z_OK) {
            throw DecompressionError("zlib: cannot initialise the inflater");
        }
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() { inflateEnd(&stream_); }

    z_stream& Stream() { return stream_; }

private:
    z_stream stream_{};
};

std::string Describe(const ArchiveEntryHeader& header, const std::string& path) {
    return path + ": entry \"" + header.name + "\"";
}

} // namespace

ArchiveReader::ArchiveReader(const std::string& path)
    : file_(ReadOnlyFile::Open(path)) {
    std::int32_t declared = ReadInt32().value_or(0);
    // With 100 bytes left after the count at most 100 / 16 = 6 entries fit, so a declared 1000
    // becomes 6.
    std::int64_t fits = file_.BytesLeft() / kMinEntryBytes;
    count_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(declared, 0, fits));
}

std::optional<std::int32_t> ArchiveReader::ReadInt32() {
    std::array<std::uint8_t, 4> field{};
    if (file_.Read(field) != field.size()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(bytes::Le32(field.data()));
}

std::optional<ArchiveEntryHeader> ArchiveReader::ReadEntryHeader() {
    std::optional<std::int32_t> nameLength = ReadInt32();
    // Checked before the resize below, so a damaged length cannot cause a large allocation.
    if (!nameLength || *nameLength < 0 || *nameLength > kMaxArchiveNameBytes ||
        *nameLength > file_.BytesLeft()) {
        return std::nullopt;
    }
    ArchiveEntryHeader header;
    header.name.resize(static_cast<std::size_t>(*nameLength));
    auto nameBytes =
        std::span(reinterpret_cast<std::uint8_t*>(header.name.data()), header.name.size());
    if (file_.Read(nameBytes) != nameBytes.size()) {
        return std::nullopt;
    }
    std::optional<std::int32_t> size = ReadInt32();
    if (!size || *size <= 0) {
        return std::nullopt;
    }
    header.size = *size;
    return header;
}

std::vector<std::uint8_t> ArchiveReader::InflateEntry(const ArchiveEntryHeader& header) {
    if (header.size > kMaxArchiveEntryBytes) {
        throw ArchiveLimitError(Describe(header, file_.Path()) + " declares " +
                                std::to_string(header.size) + " bytes, beyond the limit of " +
                                std::to_string(kMaxArchiveEntryBytes));
    }
    // With 10 bytes left no more than 10320 can come out, so a larger size is refused before the
    // buffer is allocated. The product is 64-bit.
    if (header.size > kMaxDeflateRatio * file_.BytesLeft()) {
        throw FileReadError(Describe(header, file_.Path()) + " declares " +
                            std::to_string(header.size) + " bytes, but only " +
                            std::to_string(file_.BytesLeft()) +
                            " bytes of compressed data can follow");
    }
    std::vector<std::uint8_t> content(static_cast<std::size_t>(header.size));
    std::vector<std::uint8_t> readAhead(kArchiveReadAheadBytes);
    Inflater inflater;
    z_stream& zs = inflater.Stream();
    zs.next_out = content.data();
    // The output space is exactly the declared size and is never refilled, so zlib cannot write
    // past the buffer.
    zs.avail_out = static_cast<uInt>(content.size());
    for (;;) {
        if (zs.avail_in == 0) {
            std::size_t got = file_.Read(readAhead);
            if (got == 0) {
                throw FileReadError(Describe(header, file_.Path()) + ": the file ends after " +
                                    std::to_string(zs.total_out) + " of " +
                                    std::to_string(header.size) + " bytes");
            }
            zs.next_in = readAhead.data();
            zs.avail_in = static_cast<uInt>(got);
        }
        int result = inflate(&zs, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            break;
        }
        // The output is full and input remains, yet zlib could make no progress: the stream holds
        // more content. With the input used up, the same result only means that another chunk is
        // needed.
        if (result == Z_BUF_ERROR && zs.avail_out == 0 && zs.avail_in > 0) {
            throw DecompressionError(Describe(header, file_.Path()) +
                                     ": the stream inflates to more than its declared " +
                                     std::to_string(header.size) + " bytes");
        }
        if (result != Z_OK && result != Z_BUF_ERROR) {
            throw DecompressionError(Describe(header, file_.Path()) + ": damaged zlib stream (" +
                                     (zs.msg ? zs.msg : zError(result)) + ")");
        }
    }
    if (zs.total_out != static_cast<uLong>(header.size)) {
        throw FileReadError(Describe(header, file_.Path()) + ": the stream ends after " +
                            std::to_string(zs.total_out) + " of " + std::to_string(header.size) +
                            " bytes");
    }
    // A chunk of 16384 bytes read from offset 100 leaves the file at 16484; if 16000 of them were
    // not used, the stream ended at 484.
    file_.Seek(file_.Position() - zs.avail_in);
    return content;
}

} // namespace quib
