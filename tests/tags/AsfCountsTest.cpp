/*
 * Builds small ASF files in memory and checks which of them AsfCountsFit accepts. Object wraps
 * data in a GUID and a size, Header wraps such objects into a file, and Counted supplies a count
 * that need not agree with the bytes after it. Fits runs the result through a MemorySource. A real
 * media file then guards against refusing good input.
 */
#include "tags/AsfCounts.h"

#include "tags/AsfGuid.h"
#include "tests/tags/Bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using quibtest::Bytes;

namespace {

Bytes Guid(const quib::asf::TGuid& guid) {
    return Bytes().Append(std::vector<std::uint8_t>(guid.begin(), guid.end()));
}

// An object of guid whose data is `data`, its size field saying `size` (its
// true size when 0).
Bytes Object(const quib::asf::TGuid& guid, const Bytes& data, std::uint64_t size = 0) {
    // The 24 is the object's own header, a 16-byte GUID and an 8-byte size, so 80 bytes of data
    // give a size of 104.
    Bytes object = Guid(guid);
    object.U64(size ? size : 24 + data.Size()).Append(data);
    return object;
}

Bytes Header(const std::vector<Bytes>& children, std::size_t tail = 0) {
    Bytes body;
    for (const auto& child : children)
        body.Append(child);
    Bytes file = Guid(quib::asf::kHeaderObject);
    // The 30 covers the GUID, the size, the 32-bit child count and the two single bytes: 16 + 8 +
    // 4 + 1 + 1. The tail comes after the header object and is left out of its size.
    file.U64(30 + body.Size()).U32(std::uint32_t(children.size())).U8(1).U8(2).Append(body);
    return file.Fill(tail);
}

// A descriptor count followed by `bytes` bytes of descriptors.
Bytes Counted(std::uint16_t count, std::size_t bytes) {
    return Bytes().U16(count).Fill(bytes);
}

bool Fits(const Bytes& file) {
    quib::MemorySource source(file.Data());
    return quib::AsfCountsFit(source);
}

} // namespace

TEST(AsfCounts, CountsMustFitTheBytesThatFollowThem) {
    using namespace quib::asf;
    const Bytes fileProperties = Object(kFileProperties, Bytes().Fill(80));
    struct Case {
        const char* what;
        Bytes file;
        bool fits;
    };
    // The fitting cases sit right on the limit. A descriptor takes at least 6 bytes, so 10 fit in
    // 60, and 100 fit in the 60 + 540 bytes up to the end of the file. A metadata record takes at
    // least 12, so 5 fit in 60 and 6 do not. A file that is not ASF, or whose count is cut off, is
    // expected to pass.
    const Case cases[] = {
        {"no ASF", Bytes().Text("RIFF").Fill(100), true},
        {"no counted object", Header({fileProperties}), true},
        {"descriptors that fit", Header({Object(kExtendedContentDescription, Counted(10, 60))}),
         true},
        {"descriptors that fit the file after the header",
         Header({Object(kExtendedContentDescription, Counted(100, 60))}, 540), true},
        {"65535 descriptors in 60 bytes",
         Header({Object(kExtendedContentDescription, Counted(65535, 60))}), false},
        {"a size beyond the file",
         Header({Object(kExtendedContentDescription, Counted(60000, 60), 1ull << 62)}), false},
        {"out of step with the objects",
         Header({Object(kFileProperties, Bytes()
                                             .Fill(3)
                                             .Append(Guid(kExtendedContentDescription))
                                             .U64(26)
                                             .Append(Counted(65535, 40)))}),
         false},
        {"metadata records",
         Header({Object(kHeaderExtension,
                        Bytes().Fill(22).Append(Object(kMetadata, Counted(5, 60))))}),
         true},
        {"too many metadata records",
         Header({Object(kHeaderExtension,
                        Bytes().Fill(22).Append(Object(kMetadataLibrary, Counted(6, 60))))}),
         false},
        {"a count cut off by the end",
         Guid(kHeaderObject).U64(1000).Append(Guid(kExtendedContentDescription)).U64(26).U8(0xFF),
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fits(c.file), c.fits) << c.what;
}

TEST(AsfCounts, AWmaFileWithEveryTagPasses) {
    std::ifstream in(std::string(QUIB_TAG_MEDIA) + "/fields.wma", std::ios::binary);
    const Bytes file = Bytes().Append(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                                                std::istreambuf_iterator<char>()));
    // A missing file would read as no bytes, and input that is not ASF passes, so the size is
    // checked first.
    ASSERT_GT(file.Size(), 1000u);
    EXPECT_TRUE(Fits(file));
}
