#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quib {

struct ArchiveEntry {
    std::string name;
    std::vector<std::uint8_t> content;
};

// One complete zlib stream (RFC 1950) of `data`.
std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> data);

// Appends the entry count; write it once, before the entries.
void AppendCount(std::vector<std::uint8_t>& archive, std::int32_t count);

// Appends one entry as stored: name length, name, `declaredSize`, then `zlibStream` as given.
// Tests use it to build damaged archives; BuildArchive uses it for sound ones.
void AppendEntry(std::vector<std::uint8_t>& archive, std::string_view name,
                 std::int32_t declaredSize, std::span<const std::uint8_t> zlibStream);

// A whole resource archive of `entries`, in order.
std::vector<std::uint8_t> BuildArchive(std::span<const ArchiveEntry> entries);

} // namespace quib
