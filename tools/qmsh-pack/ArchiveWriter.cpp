/*
 * Builds a resource archive in memory: a 32-bit count, then for each entry the name length, name,
 * unpacked size and zlib stream. BuildArchive checks the sizes, compresses the contents and
 * appends the pieces in that order, with no padding between them.
 */
#include "tools/qmsh-pack/ArchiveWriter.h"

#include "platform/bytes/LittleEndian.h"

#include <iterator>
#include <stdexcept>
#include <zlib.h>

namespace quib {

namespace {

void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    std::uint8_t field[4];
    bytes::PutLe32(field, static_cast<std::uint32_t>(value));
    out.insert(out.end(), std::begin(field), std::end(field));
}

// Guards the narrowing to the signed field: 0x7FFFFFFF passes, one more throws, so the result is
// never negative.
std::int32_t CheckedSize(std::size_t size, const char* what) {
    if (size > 0x7FFFFFFF) {
        throw std::length_error(std::string(what) + " does not fit a 32-bit archive field");
    }
    return static_cast<std::int32_t>(size);
}

} // namespace

std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> data) {
    // compressBound gives the worst-case size; compress2 then overwrites `length` with the bytes
    // used, and the buffer is cut down to that.
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(length);
    int result = compress2(out.data(), &length, data.data(), static_cast<uLong>(data.size()),
                           Z_BEST_COMPRESSION);
    if (result != Z_OK) {
        throw std::runtime_error(std::string("zlib: compression failed: ") + zError(result));
    }
    out.resize(length);
    return out;
}

void AppendCount(std::vector<std::uint8_t>& archive, std::int32_t count) {
    AppendInt32(archive, count);
}

void AppendEntry(std::vector<std::uint8_t>& archive, std::string_view name,
                 std::int32_t declaredSize, std::span<const std::uint8_t> zlibStream) {
    AppendInt32(archive, CheckedSize(name.size(), "an entry name"));
    archive.insert(archive.end(), name.begin(), name.end());
    // No compressed length is stored, so only decoding the stream shows where the next entry
    // starts.
    AppendInt32(archive, declaredSize);
    archive.insert(archive.end(), zlibStream.begin(), zlibStream.end());
}

std::vector<std::uint8_t> BuildArchive(std::span<const ArchiveEntry> entries) {
    std::vector<std::uint8_t> archive;
    AppendCount(archive, CheckedSize(entries.size(), "the entry count"));
    for (const ArchiveEntry& entry : entries) {
        AppendEntry(archive, entry.name, CheckedSize(entry.content.size(), entry.name.c_str()),
                    ZlibCompress(entry.content));
    }
    return archive;
}

} // namespace quib
