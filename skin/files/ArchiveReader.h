#pragma once

#include "skin/files/ReadOnlyFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quib {

// The inflater reads the archive ahead in chunks of this size.
inline constexpr std::size_t kArchiveReadAheadBytes = 16 * 1024;
// The largest unpacked entry the reader allocates for; the splash picture is far smaller.
inline constexpr std::int32_t kMaxArchiveEntryBytes = 64 * 1024 * 1024;
// Longer names are taken as a damaged header.
inline constexpr std::int32_t kMaxArchiveNameBytes = 4096;

struct ArchiveEntryHeader {
    std::string name; // the stored bytes, compared only, never used as a path
    std::int32_t size = 0;
};

// Reads a resource archive front to back: the entry count, then per entry a header
// (ReadEntryHeader) and its zlib stream (InflateEntry), in that order.
//
// Archive layout, every integer 32-bit signed little-endian:
//   count N, then N times: name length L, L name bytes, unpacked size S, one zlib stream
//   (RFC 1950) inflating to exactly S bytes. Nothing separates or follows the entries.
class ArchiveReader {
public:
    // Opens the archive and reads its count. Throws FileOpenError.
    explicit ArchiveReader(const std::string& path);

    // How many entries to read: the declared count, 0 when it is negative or missing, and at
    // most as many as the rest of the file could hold.
    std::int32_t EntryCount() const { return count_; }

    // The next header, or nothing when the archive ends inside it or it is malformed (a
    // negative or over-long name length, a size of 0 or less); the scan should stop then.
    std::optional<ArchiveEntryHeader> ReadEntryHeader();

    // Inflates the stream after `header` into a buffer of header.size bytes and leaves the
    // position on the first byte after the stream. Throws ArchiveLimitError (size beyond
    // kMaxArchiveEntryBytes), DecompressionError (damaged stream, or more content than
    // declared), FileReadError (the stream or the file ends before header.size bytes, also
    // when the rest of the file is too short to inflate to that size at all).
    std::vector<std::uint8_t> InflateEntry(const ArchiveEntryHeader& header);

    std::int64_t Position() const { return file_.Position(); }

private:
    std::optional<std::int32_t> ReadInt32();

    ReadOnlyFile file_;
    std::int32_t count_ = 0;
};

} // namespace quib
