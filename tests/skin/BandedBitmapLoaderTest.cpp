/*
 * Checks a loader that reads a BMP file a few rows at a time and draws each band into the target
 * bitmap. For accepted layouts the result must equal that of LoadBitmapFile, whatever the band
 * size. Files whose headers it turns down leave the bitmap as it was and raise nothing. Missing or
 * truncated files raise an error, and because bands are drawn as they are read, a file cut short
 * in its pixel data leaves the bitmap at the new size with the earlier bands in it.
 */
#include "skin/files/BandedBitmapLoader.h"
#include "skin/files/BitmapFiles.h"
#include "skin/files/SkinFileError.h"
#include "tests/skin/TestFiles.h"

#include "platform/gfx/BmpCodec.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::BmpLayout;

// The rows are budget / stride rounded half to even, raised to at least 2 and then lowered to the
// height. The height comes last, so a picture of one row gets a band of 1. The default budget
// works out at 102400 bytes: 102400 / 900 = 113.78 and 102400 / 40960 = 2.5.
TEST(SkinFilesBandHeight, RoundsTheBudgetPerRowHalfToEvenWithinTwoRowsAndTheHeight) {
    struct Case {
        std::int64_t stride;
        int height;
        std::int64_t budget;
        int rows;
    };
    for (Case c : {
             Case{900, 1000, kBandBudget, 114},  // 113.78
             Case{40960, 1000, kBandBudget, 2},  // 2.5, to the even neighbour
             Case{102401, 1000, kBandBudget, 2}, // stride beyond the budget: 1, raised to 2
             Case{900, 1, kBandBudget, 1},       // lowered to the height
             Case{900, 50, kBandBudget, 50},
             Case{2, 100, 7, 4},  // 3.5 goes up to 4
             Case{2, 100, 5, 2},  // 2.5 goes down to 2
             Case{3, 100, 13, 4}, // 4.33
             Case{3, 100, 11, 4}, // 3.67
             Case{900, 1000, 0, 2},
         }) {
        SCOPED_TRACE(testing::Message() << c.stride << " " << c.height << " " << c.budget);
        EXPECT_EQ(BandHeight(c.stride, c.height, c.budget), c.rows);
    }
}

// A band is its first row and its row count. 250 rows leave 250 - 2 x 114 = 22 for the last one,
// while 228 divides evenly and must not add an empty band.
TEST(SkinFilesPlanBands, LastBandHoldsWhatIsLeftEvenASingleRow) {
    EXPECT_EQ(PlanBands(250, 114), (std::vector<Band>{{0, 114}, {114, 114}, {228, 22}}));
    EXPECT_EQ(PlanBands(229, 114), (std::vector<Band>{{0, 114}, {114, 114}, {228, 1}}));
    EXPECT_EQ(PlanBands(228, 114), (std::vector<Band>{{0, 114}, {114, 114}}));
    EXPECT_TRUE(PlanBands(0, 2).empty());
}

class SkinFilesBanded : public ::testing::Test {
protected:
    std::string Write(const Bytes& bmp) { return dir_.Write("picture.bmp", bmp); }

    const gfx::Bitmap before_{3, 2, 0x123456};
    gfx::Bitmap bitmap_ = before_.Clone();

private:
    test::TempDir dir_;
};

struct Variant {
    const char* what;
    BmpLayout layout;
};

// Fields left out keep the defaults of BmpLayout. At 300 pixels of 24 bits a row takes 900 bytes,
// which gives the 114-row bands named in the two large cases.
std::vector<Variant> AcceptedVariants() {
    std::vector<Variant> variants = {
        {"1 bit, width not a multiple of 32", {.width = 45, .height = 17, .bitCount = 1}},
        {"4 bits, short palette", {.width = 7, .height = 9, .bitCount = 4, .paletteEntries = 5}},
        {"8 bits", {.width = 5, .height = 23, .bitCount = 8}},
        {"16 bits, 5-5-5", {.width = 9, .height = 11, .bitCount = 16}},
        {"16 bits, 5-6-5 masks after the header",
         {.width = 9,
          .height = 11,
          .bitCount = 16,
          .compression = 3,
          .masks = {0xF800, 0x07E0, 0x001F}}},
        {"24 bits, 300 x 250: bands of 114, 114, 22", {.width = 300, .height = 250}},
        {"24 bits, 300 x 229: a last band of 1 row", {.width = 300, .height = 229}},
        {"24 bits, 1 row", {.width = 31, .height = 1}},
        {"32 bits", {.width = 6, .height = 13, .bitCount = 32}},
        {"32 bits, V4 header with masks",
         {.width = 6,
          .height = 13,
          .bitCount = 32,
          .headerSize = 108,
          .compression = 3,
          .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0}}},
        {"16 bits, V5 header with 4-4-4 masks",
         {.width = 10,
          .height = 7,
          .bitCount = 16,
          .headerSize = 124,
          .compression = 3,
          .masks = {0x0F00, 0x00F0, 0x000F, 0}}},
    };
    return variants;
}

TEST_F(SkinFilesBanded, GivesTheWholeFileResultForEveryAcceptedLayout) {
    for (const Variant& variant : AcceptedVariants()) {
        for (bool topDown : {false, true}) {
            // A budget of 1 rounds to 0 rows and is raised to 2, the smallest band. With 300, the
            // 32-bit picture of 6 x 13 has 24-byte rows: 300 / 24 = 12.5 goes to 12, which leaves
            // a last band of a single row.
            for (std::int64_t budget : {kBandBudget, std::int64_t{1}, std::int64_t{300}}) {
                SCOPED_TRACE(testing::Message() << variant.what << (topDown ? ", top down" : "")
                                                << ", budget " << budget);
                BmpLayout layout = variant.layout;
                layout.topDown = topDown;
                const std::string path = Write(test::MakeBmp(layout));
                // Starts over from the small picture, so a load that draws nothing cannot pass on
                // the result of the round before.
                bitmap_ = before_.Clone();
                LoadBitmapBanded(path, bitmap_, budget);
                EXPECT_EQ(bitmap_, LoadBitmapFile(path));
            }
        }
    }
}

TEST_F(SkinFilesBanded, RowOrderOfTheFileDoesNotChangeThePicture) {
    // The seed stays the same for both files, so they hold the same picture and differ only in the
    // order of their rows.
    BmpLayout layout{.width = 300, .height = 250, .seed = 77};
    LoadBitmapBanded(Write(test::MakeBmp(layout)), bitmap_);
    layout.topDown = true;
    gfx::Bitmap topDown;
    LoadBitmapBanded(Write(test::MakeBmp(layout)), topDown);
    ASSERT_EQ(bitmap_.Height(), 250);
    EXPECT_EQ(bitmap_, topDown);
}

TEST_F(SkinFilesBanded, FilesItDoesNotDrawLeaveTheBitmapUnchanged) {
    const Bytes good = test::MakeBmp({.width = 8, .height = 4});
    // Overwrites header bytes in place, lowest byte first. The pixel offset is at 10, the header
    // size at 14, the width at 18, the height at 22, the bit count at 28 and the compression at
    // 30.
    auto patched = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        Bytes out = good;
        std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        return out;
    };
    const auto offset = static_cast<std::uint8_t>(test::PixelOffset(good));
    // Two bytes are enough to write this size into the offset field: the pixels take 4 rows of 24
    // bytes, and the headers add little.
    const auto size = static_cast<std::uint32_t>(good.size());
    // The last case sets a width of 0x4E0001 and 0x7D17 bits per pixel, about 20 GB per row. It
    // has to be turned down before a band is allocated, and the number of bits in a row no longer
    // fits in 32 bits.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"RLE8", test::MakeBmp({.width = 8, .height = 4, .bitCount = 8, .compression = 1})},
        {"RLE4", test::MakeBmp({.width = 8, .height = 4, .bitCount = 4, .compression = 2})},
        {"not BM", patched(0, {'B', 'A'})},
        {"pixel offset beyond the end", patched(10, {0, 0, 1, 0})},
        {"pixel offset at the end", patched(10, {static_cast<std::uint8_t>(size),
                                                 static_cast<std::uint8_t>(size >> 8), 0, 0})},
        {"pixel offset inside the file header", patched(10, {14, 0, 0, 0})},
        {"bit count the codec refuses", patched(28, {3, 0})},
        {"JPEG pixels", patched(30, {4, 0, 0, 0})},
        {"width 0", patched(18, {0, 0, 0, 0})},
        {"negative width", patched(18, {0xF8, 0xFF, 0xFF, 0xFF})},
        {"beyond the pixel bound", patched(18, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"height INT_MIN", patched(22, {0, 0, 0, 0x80})},
        {"header size the codec does not know", patched(14, {41, 0, 0, 0})},
        {"a bit count whose rows would take gigabytes",
         patched(18, {0x01, 0x00, 0x4E, 0x00, 4, 0, 0, 0, 1, 0, 0x17, 0x7D})},
    };
    // The real offset lies past the 14-byte file header, so the case that sets it to 14 does
    // change the file.
    ASSERT_GT(offset, 14);
    for (const auto& [what, file] : cases) {
        SCOPED_TRACE(what);
        EXPECT_NO_THROW(LoadBitmapBanded(Write(file), bitmap_));
        EXPECT_EQ(bitmap_, before_);
    }
}

TEST_F(SkinFilesBanded, AGapBeforeThePixelDataIsSkipped) {
    const Bytes packed = test::MakeBmp({.width = 7, .height = 5, .bitCount = 8});
    const std::uint32_t offset = test::PixelOffset(packed);
    const std::uint32_t gap = 100'000;
    Bytes spaced(packed.begin(), packed.begin() + offset);
    // The filler differs from the packed file, so taking any of it for pixels would show in the
    // comparison.
    spaced.resize(offset + gap, 0xEE);
    spaced.insert(spaced.end(), packed.begin() + offset, packed.end());
    const std::uint32_t moved = offset + gap;
    // Stores the moved offset in header bytes 10 to 13, lowest byte first.
    for (int i = 0; i < 4; ++i) {
        spaced[10 + i] = static_cast<std::uint8_t>(moved >> (8 * i));
    }
    LoadBitmapBanded(Write(spaced), bitmap_);
    EXPECT_EQ(bitmap_, gfx::DecodeBmp(packed));
}

TEST_F(SkinFilesBanded, HeightZeroSetsTheWidthAndReadsNoBand) {
    // Such a file ends right at its pixel offset, and an offset at the end of the file is one of
    // the refused cases, so a byte is added below.
    Bytes file = test::MakeBmp({.width = 8, .height = 0});
    file.push_back(0); // one byte after the offset, as the header checks want
    LoadBitmapBanded(Write(file), bitmap_);
    EXPECT_EQ(bitmap_.Width(), 8);
    EXPECT_EQ(bitmap_.Height(), 0);
}

TEST_F(SkinFilesBanded, AFileShorterThanItsHeadersRaisesAndLeavesTheBitmap) {
    const Bytes good = test::MakeBmp({.width = 8, .height = 4});
    // 13 bytes are one short of the BMP file header. A header that cannot be read in full is an
    // error, unlike a complete one with refused values.
    EXPECT_THROW(LoadBitmapBanded(Write(Bytes(good.begin(), good.begin() + 13)), bitmap_),
                 FileReadError);
    EXPECT_EQ(bitmap_, before_);
    EXPECT_THROW(LoadBitmapBanded("/nonexistent/Spectrum.bmp", bitmap_), FileOpenError);
    EXPECT_EQ(bitmap_, before_);
}

TEST_F(SkinFilesBanded, ShortPixelDataKeepsTheNewSizeAndTheBandsDrawnSoFar) {
    const std::int64_t stride = 12; // 3 pixels of 24 bits, padded to 12 bytes
    const BmpLayout layout{.width = 3, .height = 10, .topDown = true};
    const Bytes full = test::MakeBmp(layout);
    const gfx::Bitmap whole = gfx::DecodeBmp(full);
    // Headers plus rows 0 to 4. Bands of two rows then read 0-1 and 2-3 in full and find only half
    // of 4-5; row 4 is in the file but is not drawn, since its band is incomplete.
    const Bytes fiveRows(full.begin(), full.begin() + test::PixelOffset(full) + 5 * stride);

    EXPECT_THROW(LoadBitmapBanded(Write(fiveRows), bitmap_, 2 * stride), FileReadError);
    ASSERT_EQ(bitmap_.Width(), 3);
    ASSERT_EQ(bitmap_.Height(), 10);
    for (int y = 0; y < 4; ++y) { // bands 0-1 and 2-3; the band 4-5 is short
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(bitmap_.At(x, y), whole.At(x, y)) << x << "," << y;
        }
    }

    // Into an empty bitmap, the rows no band reached are black.
    gfx::Bitmap fresh;
    EXPECT_THROW(LoadBitmapBanded(Write(fiveRows), fresh, 2 * stride), FileReadError);
    ASSERT_EQ(fresh.Height(), 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(fresh.At(x, y), y < 4 ? whole.At(x, y) : 0u) << x << "," << y;
        }
    }

    // Less pixel data than one band holds: the first band is short, the size is still taken.
    bitmap_ = before_.Clone();
    // The band is now 8 rows while the file holds 5, so the error comes before any drawing but
    // after the bitmap has been resized.
    EXPECT_THROW(LoadBitmapBanded(Write(fiveRows), bitmap_, 8 * stride), FileReadError);
    EXPECT_EQ(bitmap_.Width(), 3);
    EXPECT_EQ(bitmap_.Height(), 10);

    // Stored bottom row first, the top band lies at the end of the data: nothing is drawn.
    BmpLayout bottomUp = layout;
    bottomUp.topDown = false;
    const Bytes bottomFull = test::MakeBmp(bottomUp);
    // The bitmap already has the size of the file, so taking that size changes nothing, and any
    // difference afterwards would come from a drawn band.
    bitmap_ = gfx::Bitmap(3, 10, 0xABCDEF);
    // The missing byte is only row padding, 9 bytes of pixels filled up to 12, yet it belongs to
    // the top row and makes the first band short.
    EXPECT_THROW(LoadBitmapBanded(Write(Bytes(bottomFull.begin(), bottomFull.end() - 1)), bitmap_,
                                  2 * stride),
                 FileReadError);
    EXPECT_EQ(bitmap_, gfx::Bitmap(3, 10, 0xABCDEF));
}

} // namespace
} // namespace quib
