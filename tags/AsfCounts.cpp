/*
 * Looks for the GUIDs of three kinds of object in an ASF header and compares the entry count
 * behind each with the bytes left in the file. The header is read into memory once and searched
 * for one GUID after another, while the counts are fetched from the source.
 */
#include "tags/AsfCounts.h"

#include "platform/bytes/LittleEndian.h"
#include "tags/AsfGuid.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace quib {

namespace {

constexpr std::size_t kSizeOffset = 16;
constexpr std::size_t kCountOffset = asf::kObjectHeaderSize;
// Headers hold the tags and maybe a picture; beyond this much the rest of a
// header is not looked at.
constexpr std::uint64_t kMaxHeaderScan = 16 << 20;

struct CountedObject {
    asf::TGuid guid;
    // The least one entry can take, so count times entryBytes is a lower bound on the space
    // needed.
    std::uint64_t entryBytes;
};
constexpr std::array kCountedObjects = {
    CountedObject{asf::kExtendedContentDescription, 6},
    CountedObject{asf::kMetadata, 12},
    CountedObject{asf::kMetadataLibrary, 12},
};

} // namespace

bool AsfCountsFit(ByteSource& source) {
    std::array<std::uint8_t, asf::kObjectHeaderSize> start{};
    if (!source.ReadExact(0, start) ||
        std::memcmp(start.data(), asf::kHeaderObject.data(), asf::kHeaderObject.size()) != 0)
        return true;
    const std::uint64_t declared = std::uint64_t(bytes::Le32(start.data() + kSizeOffset)) |
                                   std::uint64_t(bytes::Le32(start.data() + kSizeOffset + 4)) << 32;
    // The declared size is unchecked file data, so it is capped before it decides an allocation.
    std::vector<std::uint8_t> header(std::min({declared, source.Size(), kMaxHeaderScan}));
    header.resize(source.ReadAt(0, header));
    const std::uint64_t fileSize = source.Size();
    for (const auto& counted : kCountedObjects) {
        for (auto at = header.begin(); (at = std::search(at, header.end(), counted.guid.begin(),
                                                         counted.guid.end())) != header.end();
             ++at) {
            const std::uint64_t offset = std::uint64_t(at - header.begin());
            std::array<std::uint8_t, 2> count{};
            // The count may lie beyond the scanned part, hence the read from the source; a GUID
            // too near the end of the file has no count to check.
            if (!source.ReadExact(offset + kCountOffset, count))
                continue;
            const std::uint64_t entries = offset + kCountOffset + count.size();
            // The count was read in full, so entries is at most fileSize and the subtraction
            // cannot wrap. 100 descriptors need 600 bytes: with 599 left the file fails.
            if (bytes::Le16(count.data()) * counted.entryBytes > fileSize - entries)
                return false;
        }
    }
    return true;
}

} // namespace quib
