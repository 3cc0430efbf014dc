/*
 * Checks how the decoder treats files that are damaged, cut short, empty or at a limit. A broken
 * header must raise a BmpError whose text gives the cause, whereas missing pixel data or a wild
 * run-length stream still yields a picture of the declared size. Most inputs start from a valid
 * set of fields, change what the case is about and pass through BuildBmp. The last tests call
 * DecodeDib, which takes the info block and the pixels separately and has no file header.
 */
#include "platform/gfx/BmpCodec.h"

#include "tests/platform/gfx/BmpBuilder.h"
#include "tests/platform/gfx/BmpTestPictures.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

using namespace gfx;
using namespace gfxtest;

namespace {

struct RefusalCase {
    const char* name;
    std::function<Bytes()> file;
    const char* message; // a part of the error text
};

// Builds a valid 5 x 2 24-bit file with one change applied, so that the change is the reason for
// the refusal. Unchanged, the file has 14 + 40 + 32 = 86 bytes, the size quoted in one of the
// messages below.
Bytes With(std::function<void(BmpFields&)> change) {
    BmpFields f = Rgb24(2);
    change(f);
    return BuildBmp(f);
}

// Each case gives a file and a part of the message it must cause. A file can be wrong in more than
// one way, so the messages also fix which check comes first.
std::vector<RefusalCase> RefusalCases() {
    return {
        {"shorter than the file header",
         [] {
             // The signature is right, so the length is what gets refused.
             return Bytes{'B', 'M', 0, 0};
         },
         "file of 4 bytes is too short for the 14-byte file header"},
        {"wrong type",
         [] {
             Bytes b = BuildBmp(Rgb24(2));
             b[1] = 'A';
             return b;
         },
         "does not begin with \"BM\""},
        {"pixel offset beyond the file",
         [] { return With([](BmpFields& f) { f.pixelOffset = 5000; }); },
         "pixel data offset 5000 beyond the file's 86 bytes"},
        {"pixel offset inside the file header",
         [] { return With([](BmpFields& f) { f.pixelOffset = 10; }); }, "inside the file header"},
        {"pixel offset cuts the info header",
         [] { return With([](BmpFields& f) { f.pixelOffset = 30; }); },
         "info header of 40 bytes, but only 16 bytes before the pixel data"},
        {"no pixel data at all", [] { return With([](BmpFields& f) { f.pixels.clear(); }); },
         "no pixel data"},
        {"unknown header size", [] { return With([](BmpFields& f) { f.headerSize = 20; }); },
         "unknown info header size 20"},
        {"two planes", [] { return With([](BmpFields& f) { f.planes = 2; }); }, "2 colour planes"},
        {"bit count 7", [] { return With([](BmpFields& f) { f.bitCount = 7; }); },
         "unsupported bit count 7"},
        {"16 bits in a core header",
         [] { return With([](BmpFields& f) { f.headerSize = 12, f.bitCount = 16; }); },
         "unsupported bit count 16"},
        {"RLE8 with 4-bit pixels",
         [] { return With([](BmpFields& f) { f.compression = 1, f.bitCount = 4; }); },
         "8-bit run-length encoding with 4-bit pixels"},
        {"RLE4 with 8-bit pixels",
         [] { return With([](BmpFields& f) { f.compression = 2, f.bitCount = 8; }); },
         "4-bit run-length encoding with 8-bit pixels"},
        {"bit fields with 24-bit pixels",
         [] { return With([](BmpFields& f) {
                  // Each mask is a single bit and therefore a valid run. What is refused is the
                  // use of masks with 24-bit pixels.
                  f.compression = 3, f.masks = {1, 2, 4};
              }); },
         "bit-field masks with 24-bit pixels"},
        {"bit-field masks missing",
         [] {
             return With(
                 [](BmpFields& f) { f.compression = 3, f.bitCount = 32, f.pixelOffset = 54; });
         },
         "bit-field masks missing"},
        {"mask with a gap",
         [] {
             return With([](BmpFields& f) {
                 // 0xF0F000 has bits 12 to 15 and 20 to 23 set, with a gap of four bits between
                 // them.
                 f.compression = 3, f.bitCount = 32, f.masks = {0xF0F000, 0xFF00, 0xFF};
             });
         },
         "red mask 0x00F0F000 is not one run of bits"},
        {"embedded JPEG", [] { return With([](BmpFields& f) { f.compression = 4; }); },
         "JPEG or PNG"},
        {"unknown compression", [] { return With([](BmpFields& f) { f.compression = 11; }); },
         "unknown compression 11"},
        {"OS/2 Huffman coding",
         [] {
             return With(
                 [](BmpFields& f) { f.headerSize = 64, f.compression = 3, f.bitCount = 1; });
         },
         "Huffman"},
        {"negative width", [] { return With([](BmpFields& f) { f.width = -5; }); },
         "negative width -5"},
        {"height INT_MIN", [] { return With([](BmpFields& f) { f.height = INT_MIN; }); },
         "height -2147483648"},
        {"more pixels than the limit",
         [] { return With([](BmpFields& f) { f.width = 20000, f.height = -20000; }); },
         "20000 x 20000 pixels exceed the limit of 100000000"},
        {"width x height overflowing 32 bits",
         [] {
             return With(
                 [](BmpFields& f) { f.width = INT_MAX, f.height = INT_MAX, f.bitCount = 32; });
         },
         "exceed the limit"},
        {"top-down RLE",
         [] {
             return With([](BmpFields& f) {
                 // Run-length rows are stored from the bottom up, so a negative height contradicts
                 // the compression.
                 f.compression = 1, f.bitCount = 8, f.height = -2, f.palette = {0};
             });
         },
         "bottom row first"},
    };
}

} // namespace

// Passes when DecodeBmp throws a BmpError that contains the expected part. Returning normally
// reaches ADD_FAILURE.
TEST(BmpDecode, RefusesDamagedHeadersSayingWhy) {
    for (const RefusalCase& c : RefusalCases()) {
        SCOPED_TRACE(c.name);
        try {
            DecodeBmp(c.file());
            ADD_FAILURE() << "accepted";
        } catch (const BmpError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Searching backwards from position 0 can only match at the start, so this tests that
            // the message begins with the prefix.
            EXPECT_EQ(std::string(e.what()).rfind("BMP: ", 0), 0u) << e.what();
        }
    }
}

TEST(BmpDecode, TruncatedPixelDataLeavesTheMissingPixelsBlack) {
    BmpFields f = Rgb24(2);
    // A row of five pixels takes 15 bytes and one of padding. The third top pixel is pure blue and
    // its blue byte is the one that survives, so a decoder that used incomplete pixels would show
    // 0x0000FF there instead of black.
    f.pixels.resize(16 + 7); // the bottom row and two pixels and a byte of the top row
    EXPECT_EQ(Dump(DecodeBmp(BuildBmp(f))),
              Dump(Picture(5, {0xFF0000, 0x00FF00, 0, 0, 0, 0x123456, 0x808080, 0x010203, 0xFEDCBA,
                               0x00FF7F})));

    f.height = -2; // stored top row first, the bottom row is the one cut
    f.pixels = PaddedRows({Bgr({1, 2, 3, 4, 5}), Bgr({6, 7, 8, 9, 10})});
    // Three bytes of the second row are one whole pixel, the 6.
    f.pixels.resize(16 + 3);
    EXPECT_EQ(Dump(DecodeBmp(BuildBmp(f))), Dump(Picture(5, {1, 2, 3, 4, 5, 6, 0, 0, 0, 0})));
}

// With a width or height of zero the pixel data may be empty, unlike the refused case above where
// the header promises ten pixels. The other dimension must be kept as stored.
TEST(BmpDecode, EmptyPicturesNeedNoPixelData) {
    for (auto [w, h] : {std::pair{0, 0}, {7, 0}, {0, 3}}) {
        BmpFields f;
        f.width = w, f.height = h;
        const Bitmap b = DecodeBmp(BuildBmp(f));
        EXPECT_EQ(b.Width(), w);
        EXPECT_EQ(b.Height(), h);
    }
}

// The picture has 5 * 2 = 10 pixels, so a limit of 10 accepts it and 9 does not: the limit itself
// is allowed.
TEST(BmpDecode, LimitsAreChecked) {
    BmpFields f = Rgb24(2);
    EXPECT_NO_THROW(DecodeBmp(BuildBmp(f), BmpLimits{10}));
    EXPECT_THROW(DecodeBmp(BuildBmp(f), BmpLimits{9}), BmpError);
}

// Feeds streams whose runs, deltas and literals point outside a 3 x 2 picture or stop too early.
// They are not refused. Here only the size is compared, so the loop mainly exercises the bounds
// checks.
TEST(BmpDecode, HostileRunLengthStreamsStayInsideTheImage) {
    BmpFields f;
    f.width = 3, f.height = 2, f.bitCount = 8, f.compression = 1;
    f.palette = {0x0000FF, 0xFF0000};
    const Bytes streams[] = {
        {255, 1, 255, 1, 0, 0, 255, 1, 0, 0, 255, 1},   // runs far past the edge, rows past the top
        {0, 2, 255, 255, 1, 1},                         // delta beyond both edges
        {0, 2, 2, 0, 0, 2, 255, 0, 0, 255, 1, 1, 1, 1}, // delta right, literal longer than the row
        {0, 200, 1, 1},                                 // literal cut by the end of the data
        {0, 0, 0, 0, 0, 0, 0, 0, 1, 1},                 // end of line past the last row
        {0, 2},                                         // delta missing its offsets
    };
    for (const Bytes& s : streams) {
        f.pixels = s;
        const Bitmap b = DecodeBmp(BuildBmp(f));
        EXPECT_EQ(b.Width(), 3);
        EXPECT_EQ(b.Height(), 2);
    }
    // Here the pixels are fixed too: each run of 255 is clipped to three, and the end of line
    // between them moves to the upper row.
    f.pixels = {255, 1, 0, 0, 255, 1};
    EXPECT_EQ(Dump(DecodeBmp(BuildBmp(f))),
              Dump(Picture(3, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000})));
}

// A band of a larger picture: the same info block with a patched height over the band's rows.
TEST(BmpDecode, DibDecodesABandWithAPatchedHeight) {
    for (int sign : {1, -1}) {
        SCOPED_TRACE(sign);
        BmpFields f;
        f.width = 2, f.height = sign * 4, f.bitCount = 8;
        f.palette = {0x000001, 0x000002, 0x000003, 0x000004};
        // Each row is two index bytes padded to four. The value in a row is its picture row
        // number, and palette entry n is colour n + 1, so the decoded colours tell which rows were
        // taken.
        std::vector<Bytes> stored = {{0, 0}, {1, 1}, {2, 2}, {3, 3}}; // picture rows 0..3
        if (sign > 0)
            std::reverse(stored.begin(), stored.end());
        f.pixels = PaddedRows(stored);
        Bytes info = InfoAndColours(f);
        // The height is the four-byte field at offset 8 of the info header. Its sign must stay
        // that of the whole picture, because it tells the decoder in which order the band's two
        // rows are stored.
        Put(info, 8, static_cast<std::uint32_t>(sign * 2), 4);
        // Picture rows 1 and 2 are stored at the same place in both orders.
        const std::span<const std::uint8_t> band(f.pixels.data() + 4, 8);
        EXPECT_EQ(Dump(DecodeDib(info, band)), Dump(Picture(2, {2, 2, 3, 3})));
    }
}

TEST(BmpDecode, DibWithoutAHeaderIsRefused) {
    // Two bytes do not even complete the four-byte size field at the start of the info header.
    EXPECT_THROW(DecodeDib(Bytes{40, 0}, Bytes{}), BmpError);
}
