#include "platform/gfx/BmpCodec.h"

#include "tests/platform/gfx/BmpBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

using namespace gfx;
using namespace gfxtest;

namespace {

Bitmap Picture(int width, const std::vector<Pixel>& pixels) {
    const int height = width == 0 ? 0 : static_cast<int>(pixels.size()) / width;
    Bitmap b(width, height);
    std::copy(pixels.begin(), pixels.end(), b.Pixels().begin());
    return b;
}

std::string Dump(const Bitmap& b) {
    std::string s = std::to_string(b.Width()) + "x" + std::to_string(b.Height()) + ":";
    char buf[16];
    for (Pixel p : b.Pixels()) {
        std::snprintf(buf, sizeof buf, " %06X", p);
        s += buf;
    }
    return s;
}

Bytes Bgr(std::initializer_list<Pixel> pixels) {
    Bytes b;
    for (Pixel p : pixels)
        b.insert(b.end(), {std::uint8_t(p), std::uint8_t(p >> 8), std::uint8_t(p >> 16)});
    return b;
}

Bytes Words16(std::initializer_list<std::uint16_t> values) {
    Bytes b;
    for (auto v : values)
        Put(b, b.size(), v, 2);
    return b;
}

Bytes Words32(std::initializer_list<std::uint32_t> values) {
    Bytes b;
    for (auto v : values)
        Put(b, b.size(), v, 4);
    return b;
}

// Five pixels a row so that 24-bit rows need padding and run past the four-pixel groups.
const std::vector<Pixel> kTop = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000};
const std::vector<Pixel> kBottom = {0x123456, 0x808080, 0x010203, 0xFEDCBA, 0x00FF7F};

std::vector<Pixel> TopThenBottom() {
    std::vector<Pixel> v = kTop;
    v.insert(v.end(), kBottom.begin(), kBottom.end());
    return v;
}

BmpFields Rgb24(int height) {
    BmpFields f;
    f.width = 5;
    f.height = height;
    const Bytes top = Bgr({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000});
    const Bytes bottom = Bgr({0x123456, 0x808080, 0x010203, 0xFEDCBA, 0x00FF7F});
    f.pixels = height < 0 ? PaddedRows({top, bottom}) : PaddedRows({bottom, top});
    return f;
}

struct FormatCase {
    const char* name;
    std::function<BmpFields()> fields;
    Bitmap expected;
};

std::vector<FormatCase> FormatCases() {
    std::vector<FormatCase> cases;
    cases.push_back({"24-bit bottom-up", [] { return Rgb24(2); }, Picture(5, TopThenBottom())});
    cases.push_back({"24-bit top-down", [] { return Rgb24(-2); }, Picture(5, TopThenBottom())});
    cases.push_back({"24-bit core header",
                     [] {
                         BmpFields f = Rgb24(2);
                         f.headerSize = 12;
                         return f;
                     },
                     Picture(5, TopThenBottom())});
    cases.push_back({"32-bit drops alpha",
                     [] {
                         BmpFields f;
                         f.width = 2, f.height = 1, f.bitCount = 32;
                         f.pixels = Words32({0xAB123456, 0xFF00FF00});
                         return f;
                     },
                     Picture(2, {0x123456, 0x00FF00})});
    cases.push_back({"16-bit default 5-5-5, top bit ignored",
                     [] {
                         BmpFields f;
                         f.width = 4, f.height = 1, f.bitCount = 16;
                         f.pixels = Words16({0x7C00, 0x03E0, 0x801F, 0x4210});
                         return f;
                     },
                     Picture(4, {0xFF0000, 0x00FF00, 0x0000FF, 0x848484})});
    cases.push_back({"16-bit 5-6-5 masks after a 40-byte header",
                     [] {
                         BmpFields f;
                         f.width = 4, f.height = 1, f.bitCount = 16, f.compression = 3;
                         f.masks = {0xF800, 0x07E0, 0x001F};
                         f.pixels = Words16({0xF800, 0x07E0, 0x001F, 0x0841});
                         return f;
                     },
                     Picture(4, {0xFF0000, 0x00FF00, 0x0000FF, 0x080808})});
    cases.push_back({"16-bit 4-4-4-4 in a 56-byte header",
                     [] {
                         BmpFields f;
                         f.headerSize = 56;
                         f.width = 1, f.height = 1, f.bitCount = 16, f.compression = 3;
                         f.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
                         f.pixels = Words16({0xF8A5});
                         return f;
                     },
                     Picture(1, {0x88AA55})});
    cases.push_back({"32-bit swapped masks in a V4 header",
                     [] {
                         BmpFields f;
                         f.headerSize = 108;
                         f.width = 1, f.height = 1, f.bitCount = 32, f.compression = 3;
                         f.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
                         f.pixels = Words32({0x44332211});
                         return f;
                     },
                     Picture(1, {0x112233})});
    cases.push_back({"32-bit 10-bit channels in a V5 header",
                     [] {
                         BmpFields f;
                         f.headerSize = 124;
                         f.width = 1, f.height = 1, f.bitCount = 32, f.compression = 3;
                         f.masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
                         f.pixels = Words32({0x3FF80004});
                         return f;
                     },
                     Picture(1, {0xFF8001})});
    cases.push_back({"32-bit masks in a 52-byte header",
                     [] {
                         BmpFields f;
                         f.headerSize = 52;
                         f.width = 1, f.height = 1, f.bitCount = 32, f.compression = 3;
                         f.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
                         f.pixels = Words32({0xFF123456});
                         return f;
                     },
                     Picture(1, {0x123456})});
    cases.push_back({"32-bit alpha bit fields after a 40-byte header",
                     [] {
                         BmpFields f;
                         f.width = 1, f.height = 1, f.bitCount = 32, f.compression = 6;
                         f.masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF};
                         f.pixels = Words32({0x563412EE});
                         return f;
                     },
                     Picture(1, {0x123456})});
    cases.push_back({"8-bit, index beyond the used colours is black",
                     [] {
                         BmpFields f;
                         f.width = 5, f.height = 1, f.bitCount = 8, f.colorsUsed = 3;
                         f.palette = {0x0000FF, 0x00FF00, 0xFF0000};
                         f.pixels = PaddedRows({{2, 1, 0, 3, 255}});
                         return f;
                     },
                     Picture(5, {0xFF0000, 0x00FF00, 0x0000FF, 0, 0})});
    cases.push_back({"8-bit core header with 3-byte entries",
                     [] {
                         BmpFields f;
                         f.headerSize = 12;
                         f.width = 2, f.height = 1, f.bitCount = 8;
                         f.palette.assign(256, 0);
                         f.palette[0] = 0x123456;
                         f.palette[255] = 0xABCDEF;
                         f.pixels = PaddedRows({{255, 0}});
                         return f;
                     },
                     Picture(2, {0xABCDEF, 0x123456})});
    cases.push_back({"4-bit odd width, short colour table zero-filled",
                     [] {
                         BmpFields f;
                         f.width = 3, f.height = 2, f.bitCount = 4;
                         f.palette = {0x0000FF, 0x00FF00};
                         f.pixels = PaddedRows({{0x01, 0xF0}, {0x10, 0x10}});
                         return f;
                     },
                     Picture(3, {0x00FF00, 0x0000FF, 0x00FF00, 0x0000FF, 0x00FF00, 0})});
    cases.push_back({"1-bit across a byte boundary",
                     [] {
                         BmpFields f;
                         f.width = 10, f.height = 1, f.bitCount = 1;
                         f.palette = {0xFF0000, 0x0000FF};
                         f.pixels = PaddedRows({{0b10101100, 0b11000000}});
                         return f;
                     },
                     Picture(10, {0x0000FF, 0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF, 0x0000FF,
                                  0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF})});
    cases.push_back({"1-bit OS/2 2.x 16-byte header",
                     [] {
                         BmpFields f;
                         f.headerSize = 16;
                         f.width = 2, f.height = 1, f.bitCount = 1;
                         f.palette = {0x111111, 0x222222};
                         f.pixels = PaddedRows({{0b01000000}});
                         return f;
                     },
                     Picture(2, {0x111111, 0x222222})});
    cases.push_back({"8-bit OS/2 2.x 64-byte header",
                     [] {
                         BmpFields f;
                         f.headerSize = 64;
                         f.width = 2, f.height = 1, f.bitCount = 8, f.colorsUsed = 2;
                         f.palette = {0x111111, 0x222222};
                         f.pixels = PaddedRows({{1, 0}});
                         return f;
                     },
                     Picture(2, {0x222222, 0x111111})});
    // Pixels the stream skips stay black, not palette colour 0.
    cases.push_back({"RLE8 runs, absolute mode, end of line, delta, clipping, end of bitmap",
                     [] {
                         BmpFields f;
                         f.width = 4, f.height = 3, f.bitCount = 8, f.compression = 1;
                         f.palette = {0x0000FF, 0xFF0000, 0x00FF00, 0xFFFF00};
                         f.pixels = {3, 1, 0, 0,             // bottom row: three of 1, end of line
                                     0, 3, 2, 1, 2, 0, 0, 0, // literal 2 1 2 (padded), end of line
                                     0, 2, 2, 0, 5, 3, // delta right 2, run clipped at the edge
                                     0, 1, 9, 9};      // end of bitmap, then nothing is read
                         return f;
                     },
                     Picture(4, {0, 0, 0xFFFF00, 0xFFFF00,        //
                                 0x00FF00, 0xFF0000, 0x00FF00, 0, //
                                 0xFF0000, 0xFF0000, 0xFF0000, 0})});
    cases.push_back({"RLE4 alternating runs, literal nibbles, delta up",
                     [] {
                         BmpFields f;
                         f.width = 5, f.height = 3, f.bitCount = 4, f.compression = 2;
                         f.palette = {0x0000FF, 0xFF0000, 0x00FF00, 0xFFFF00};
                         f.pixels = {5, 0x12, 0,    0,    // bottom row: 1 2 1 2 1, end of line
                                     0, 3,    0x31, 0x20, // literal 3 1 2
                                     1, 0x30,             // one 3
                                     0, 2,    0,    1,    // delta: one row up, same column
                                     1, 0x10, 0,    1};   // one 1, end of bitmap
                         return f;
                     },
                     Picture(5, {0, 0, 0, 0, 0xFF0000,                      //
                                 0xFFFF00, 0xFF0000, 0x00FF00, 0xFFFF00, 0, //
                                 0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00, 0xFF0000})});
    return cases;
}

} // namespace

TEST(BmpDecode, ReadsEveryFormat) {
    for (const FormatCase& c : FormatCases()) {
        SCOPED_TRACE(c.name);
        const Bytes file = BuildBmp(c.fields());
        EXPECT_EQ(Dump(DecodeBmp(file)), Dump(c.expected));
    }
}

namespace {

struct RefusalCase {
    const char* name;
    std::function<Bytes()> file;
    const char* message; // a part of the error text
};

Bytes With(std::function<void(BmpFields&)> change) {
    BmpFields f = Rgb24(2);
    change(f);
    return BuildBmp(f);
}

std::vector<RefusalCase> RefusalCases() {
    return {
        {"shorter than the file header",
         [] {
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
                 f.compression = 1, f.bitCount = 8, f.height = -2, f.palette = {0};
             });
         },
         "bottom row first"},
    };
}

} // namespace

TEST(BmpDecode, RefusesDamagedHeadersSayingWhy) {
    for (const RefusalCase& c : RefusalCases()) {
        SCOPED_TRACE(c.name);
        try {
            DecodeBmp(c.file());
            ADD_FAILURE() << "accepted";
        } catch (const BmpError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("BMP: ", 0), 0u) << e.what();
        }
    }
}

TEST(BmpDecode, TruncatedPixelDataLeavesTheMissingPixelsBlack) {
    BmpFields f = Rgb24(2);
    f.pixels.resize(16 + 7); // the bottom row and two pixels and a byte of the top row
    EXPECT_EQ(Dump(DecodeBmp(BuildBmp(f))),
              Dump(Picture(5, {0xFF0000, 0x00FF00, 0, 0, 0, 0x123456, 0x808080, 0x010203, 0xFEDCBA,
                               0x00FF7F})));

    f.height = -2; // stored top row first, the bottom row is the one cut
    f.pixels = PaddedRows({Bgr({1, 2, 3, 4, 5}), Bgr({6, 7, 8, 9, 10})});
    f.pixels.resize(16 + 3);
    EXPECT_EQ(Dump(DecodeBmp(BuildBmp(f))), Dump(Picture(5, {1, 2, 3, 4, 5, 6, 0, 0, 0, 0})));
}

TEST(BmpDecode, EmptyPicturesNeedNoPixelData) {
    for (auto [w, h] : {std::pair{0, 0}, {7, 0}, {0, 3}}) {
        BmpFields f;
        f.width = w, f.height = h;
        const Bitmap b = DecodeBmp(BuildBmp(f));
        EXPECT_EQ(b.Width(), w);
        EXPECT_EQ(b.Height(), h);
    }
}

TEST(BmpDecode, LimitsAreChecked) {
    BmpFields f = Rgb24(2);
    EXPECT_NO_THROW(DecodeBmp(BuildBmp(f), BmpLimits{10}));
    EXPECT_THROW(DecodeBmp(BuildBmp(f), BmpLimits{9}), BmpError);
}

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
        std::vector<Bytes> stored = {{0, 0}, {1, 1}, {2, 2}, {3, 3}}; // picture rows 0..3
        if (sign > 0)
            std::reverse(stored.begin(), stored.end());
        f.pixels = PaddedRows(stored);
        Bytes info = InfoAndColours(f);
        Put(info, 8, static_cast<std::uint32_t>(sign * 2), 4);
        // Picture rows 1 and 2 are stored at the same place in both orders.
        const std::span<const std::uint8_t> band(f.pixels.data() + 4, 8);
        EXPECT_EQ(Dump(DecodeDib(info, band)), Dump(Picture(2, {2, 2, 3, 3})));
    }
}

TEST(BmpDecode, DibWithoutAHeaderIsRefused) {
    EXPECT_THROW(DecodeDib(Bytes{40, 0}, Bytes{}), BmpError);
}
