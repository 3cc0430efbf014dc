/*
 * Checks that DecodeBmp turns the supported BMP pixel formats into the right picture. Each table
 * function lists cases that pair a recipe for header fields with the expected bitmap.
 * ExpectDecoded runs the recipe, lets BuildBmp turn the fields into file bytes, decodes those and
 * compares the two pictures as text. Expected pictures are written top row first as 0xRRGGBB,
 * while the stored pixel bytes of a file with positive height begin with the bottom row.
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

// One format to decode. The fields come from a function, so ExpectDecoded builds them only when it
// reaches the case, with the case name already in the trace.
struct FormatCase {
    const char* name;
    std::function<BmpFields()> fields;
    Bitmap expected;
};

// Formats whose pixels hold the colour itself, either in fixed positions or picked out by bit
// masks. Channels narrower or wider than eight bits must be scaled so that a full channel becomes
// 0xFF.
std::vector<FormatCase> DirectColourCases() {
    std::vector<FormatCase> cases;
    cases.push_back({"24-bit bottom-up", [] { return Rgb24(2); }, Picture(5, TopThenBottom())});
    // The negative height makes Rgb24 store the top row first, so the expected picture is the same
    // as for the bottom-up file.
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
                         // The high byte differs between the two pixels, 0xAB and 0xFF, and must
                         // appear in neither result.
                         f.pixels = Words32({0xAB123456, 0xFF00FF00});
                         return f;
                     },
                     Picture(2, {0x123456, 0x00FF00})});
    cases.push_back({"16-bit default 5-5-5, top bit ignored",
                     [] {
                         BmpFields f;
                         f.width = 4, f.height = 1, f.bitCount = 16;
                         // 0x801F has the unused top bit set and must still give pure blue. 0x4210
                         // holds 16 in each five-bit channel, and 16 * 255 / 31 is about 131.6,
                         // which becomes 0x84.
                         f.pixels = Words16({0x7C00, 0x03E0, 0x801F, 0x4210});
                         return f;
                     },
                     Picture(4, {0xFF0000, 0x00FF00, 0x0000FF, 0x848484})});
    cases.push_back({"16-bit 5-6-5 masks after a 40-byte header",
                     [] {
                         BmpFields f;
                         f.width = 4, f.height = 1, f.bitCount = 16, f.compression = 3;
                         // Green has six bits here. 0x0841 splits into red 1, green 2 and blue 1,
                         // and both 1 * 255 / 31 and 2 * 255 / 63 round to 8, hence the grey
                         // 0x080808.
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
                         // The masks are in the order red, green, blue, alpha. 0xF8A5 gives alpha
                         // F, red 8, green A and blue 5, and a four-bit value widens by repeating
                         // its digit, so the pixel is 0x88AA55.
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
                         // Red sits in the lowest byte, the reverse of the usual layout, so
                         // 0x44332211 reads as red 0x11, green 0x22, blue 0x33. The 0x44 lies
                         // under none of the masks and is dropped.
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
                         // Red is 1023, green 512 and blue 4. Scaled from ten bits to eight they
                         // become 255, 128 and 1. Truncating value * 255 / 1023 would give 127 and
                         // 0 for the last two, so this pixel shows how the scaling rounds.
                         f.pixels = Words32({0x3FF80004});
                         return f;
                     },
                     Picture(1, {0xFF8001})});
    cases.push_back({"32-bit masks in a 52-byte header",
                     [] {
                         BmpFields f;
                         f.headerSize = 52;
                         f.width = 1, f.height = 1, f.bitCount = 32, f.compression = 3;
                         // These masks equal the plain 32-bit layout, so the result depends on the
                         // masks being found inside the larger header and on the 0xFF above them
                         // being ignored.
                         f.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
                         f.pixels = Words32({0xFF123456});
                         return f;
                     },
                     Picture(1, {0x123456})});
    cases.push_back({"32-bit alpha bit fields after a 40-byte header",
                     [] {
                         BmpFields f;
                         f.width = 1, f.height = 1, f.bitCount = 32, f.compression = 6;
                         // Compression 6 carries a fourth mask, for alpha. The colour channels are
                         // moved up one byte: 0x563412EE gives red 0x12, green 0x34 and blue 0x56,
                         // and the alpha 0xEE is discarded.
                         f.masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF};
                         f.pixels = Words32({0x563412EE});
                         return f;
                     },
                     Picture(1, {0x123456})});
    return cases;
}

// Formats whose pixels are indices into a colour table. Palette entries are written as 0xRRGGBB,
// like the expected pixels, and an index with no entry must decode to black instead of reading
// past the table.
std::vector<FormatCase> PaletteCases() {
    std::vector<FormatCase> cases;
    cases.push_back({"8-bit, index beyond the used colours is black",
                     [] {
                         BmpFields f;
                         f.width = 5, f.height = 1, f.bitCount = 8, f.colorsUsed = 3;
                         f.palette = {0x0000FF, 0x00FF00, 0xFF0000};
                         // Indices 3 and 255 lie beyond the three entries and come out black,
                         // while 2, 1 and 0 pick the entries in reverse.
                         f.pixels = PaddedRows({{2, 1, 0, 3, 255}});
                         return f;
                     },
                     Picture(5, {0xFF0000, 0x00FF00, 0x0000FF, 0, 0})});
    cases.push_back({"8-bit core header with 3-byte entries",
                     [] {
                         BmpFields f;
                         f.headerSize = 12;
                         f.width = 2, f.height = 1, f.bitCount = 8;
                         // A core header has no field for the number of colours used, so the table
                         // is given its full 256 entries. The first and last are the ones set,
                         // which catches a wrong entry size or a wrong table start.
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
                         // The first stored row is the bottom one. Its nibbles are 0, 1 and F, and
                         // F has no entry, so the last pixel is black. The high nibble is the left
                         // pixel, and with three pixels the low nibble of the second byte is
                         // unused.
                         f.pixels = PaddedRows({{0x01, 0xF0}, {0x10, 0x10}});
                         return f;
                     },
                     Picture(3, {0x00FF00, 0x0000FF, 0x00FF00, 0x0000FF, 0x00FF00, 0})});
    cases.push_back({"1-bit across a byte boundary",
                     [] {
                         BmpFields f;
                         f.width = 10, f.height = 1, f.bitCount = 1;
                         f.palette = {0xFF0000, 0x0000FF};
                         // The highest bit is the leftmost pixel. Pixels 8 and 9 come from the top
                         // two bits of the second byte.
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
                         // The bits 0 and 1 select the two entries in order, so reading the byte
                         // from its low end would give the wrong picture.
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
    return cases;
}

// Compressed streams that use the escapes after a zero byte: 0 ends the line, 1 ends the bitmap, 2
// is a delta with two offsets, and a larger number starts that many literal pixels. Rows are
// filled from the bottom up. Palette entry 0 is blue, so a skipped pixel, which must stay black,
// can be told apart from one painted with index 0.
std::vector<FormatCase> RunLengthCases() {
    std::vector<FormatCase> cases;
    cases.push_back({"RLE8 runs, absolute mode, end of line, delta, clipping, end of bitmap",
                     [] {
                         BmpFields f;
                         f.width = 4, f.height = 3, f.bitCount = 8, f.compression = 1;
                         f.palette = {0x0000FF, 0xFF0000, 0x00FF00, 0xFFFF00};
                         // Literal pixels are padded to an even number of bytes, so three indices
                         // are followed by one zero that is not a pixel. In the top row the delta
                         // leaves columns 0 and 1 black, and the run of five starts at column 2
                         // and has room for two.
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
                         // A run alternates the two nibbles of its byte, so 5, 0x12 gives 1 2 1 2
                         // 1. Three literal nibbles fill two bytes, already even, so no padding
                         // follows. The delta keeps column 4, which is why the top row has its
                         // single pixel at the right edge.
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

// Compares the text dumps, so a failure prints the size and the pixel values of both pictures.
void ExpectDecoded(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = BuildBmp(c.fields());
        EXPECT_EQ(Dump(DecodeBmp(file)), Dump(c.expected));
    }
}

} // namespace

TEST(BmpDecode, ReadsDirectColourFormats) {
    ExpectDecoded(DirectColourCases());
}

TEST(BmpDecode, ReadsPaletteFormats) {
    ExpectDecoded(PaletteCases());
}

TEST(BmpDecode, ReadsRunLengthFormats) {
    ExpectDecoded(RunLengthCases());
}
