/*
 * Checks writing pictures as 24-bit BMP and the functions that read and write files on disk.
 * EncodeBmp24's bytes are examined at fixed header offsets and then decoded again, which must give
 * back the same picture. The file tests work in a temporary directory and compare ReadBmpFile with
 * DecodeBmp on the same bytes, so the in-memory decoder serves as the reference.
 */
#include "platform/gfx/BmpCodec.h"

#include "tests/platform/gfx/BmpBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace gfx;

namespace {

// Reads a little-endian number and needs four bytes from the offset on. The top byte is made
// unsigned before the shift because a value of 128 or more moved up 24 bits does not fit a signed
// int.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Makes a repeatable picture with scattered colours, so that swapped rows, columns or channels
// show up. The multiplication wraps in unsigned arithmetic, and the mask clears the top byte,
// which a 24-bit file cannot store and which would otherwise spoil the comparison after reading
// back.
Bitmap Gradient(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.Set(x, y, static_cast<Pixel>((x * 37 + y * 101) * 2654435761u) & 0xFFFFFF);
    return b;
}

// A directory of its own for one test, removed with its contents when the object goes out of
// scope, including when the test leaves early.
class TempDir {
public:
    TempDir() {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/quib-bmp-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace

TEST(BmpEncode, WritesA24BitBottomUpFileThatReadsBack) {
    for (auto [w, h] : {std::pair{5, 3}, {4, 1}, {1, 7}, {0, 0}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Bitmap picture = Gradient(w, h);
        const std::vector<std::uint8_t> file = EncodeBmp24(picture);
        // Rounds a row up to a multiple of four bytes: width 5 gives 15 and then 16, width 4 stays
        // at 12, width 1 gives 4.
        const std::size_t stride = (w * 3 + 3) / 4 * 4;
        // Stops the test on a wrong size, since the lines below index into the buffer.
        ASSERT_EQ(file.size(), 54 + stride * h);
        EXPECT_EQ(U32(file, 2), file.size());
        EXPECT_EQ(U32(file, 10), 54u);
        EXPECT_EQ(U32(file, 14), 40u);
        EXPECT_EQ(static_cast<std::int32_t>(U32(file, 22)), h); // positive: bottom row first
        EXPECT_EQ(file[28], 24);
        // The empty picture has no byte 54. Otherwise the pixel data starts with the bottom left
        // pixel, blue first and red two bytes later.
        if (w > 0 && h > 0) {
            const Pixel bottomLeft = picture.At(0, h - 1);
            EXPECT_EQ(file[54], bottomLeft & 0xFF);
            EXPECT_EQ(file[56], bottomLeft >> 16);
        }
        EXPECT_EQ(DecodeBmp(file), picture);
    }
}

TEST(BmpFile, WritesAndReadsAFile) {
    TempDir dir;
    const Bitmap picture = Gradient(9, 4);
    WriteBmpFile(dir.File("a.bmp"), picture);
    EXPECT_EQ(ReadBmpFile(dir.File("a.bmp")), picture);
}

TEST(BmpFile, ErrorsNameTheFileAndTheCause) {
    TempDir dir;
    const auto expectError = [](auto action, const std::string& part) {
        try {
            action();
            ADD_FAILURE() << "no error";
        } catch (const BmpError& e) {
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    };
    const std::string missing = dir.File("missing.bmp");
    expectError([&] { ReadBmpFile(missing); }, "cannot open " + missing + ": No such file");
    // An empty name appended to the path leaves the directory itself, which can exist without
    // being a regular file.
    expectError([&] { ReadBmpFile(dir.File("")); }, "is not a regular file");
    expectError([&] { WriteBmpFile(dir.File("no/such/dir.bmp"), Bitmap(1, 1)); }, "cannot create");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // it is read. Its 19 bytes exceed the 14-byte file header, so the refusal is about the type
    // and not the length.
    std::ofstream(dir.File("junk.bmp")) << "not a bitmap at all";
    expectError([&] { ReadBmpFile(dir.File("junk.bmp")); }, "does not begin with \"BM\"");
}

// Files are read in chunks of rows; whatever the chunking, the result is the in-memory decoding
// of the same bytes, truncated files and refusals included.
TEST(BmpFile, ReadingAFileGivesWhatDecodingItsBytesGives) {
    TempDir dir;
    // Replaces the same file on each call, so its content must be read before the next call.
    const auto write = [&](const gfxtest::Bytes& bytes) {
        std::ofstream(dir.File("f.bmp"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return dir.File("f.bmp");
    };
    const Bitmap large = Gradient(300, 1000); // 900-byte rows: several chunks
    const gfxtest::Bytes full = EncodeBmp24(large);
    gfxtest::Bytes topDown = full;
    // Only the sign of the height at offset 22 changes. The rows stay where they are, so this file
    // shows the picture upside down.
    gfxtest::Put(topDown, 22, static_cast<std::uint32_t>(-1000), 4);
    gfxtest::BmpFields rle;
    rle.width = 4, rle.height = 2, rle.bitCount = 8, rle.compression = 1;
    rle.palette = {0x0000FF, 0xFF0000};
    rle.pixels = {3, 1, 0, 0, 2, 0, 0, 1};

    const gfxtest::Bytes wide = EncodeBmp24(Gradient(100'000, 3)); // a row beyond one chunk

    const gfxtest::Bytes files[] = {
        full,
        gfxtest::Bytes(full.begin(), full.begin() + 54 + 900 * 700 + 451), // cut inside a chunk
        gfxtest::Bytes(topDown.begin(), topDown.begin() + 54 + 900 * 291 + 3),
        wide,
        gfxtest::Bytes(wide.begin(), wide.begin() + 54 + 300'000 + 1234),
        gfxtest::BuildBmp(rle),
    };
    for (const auto& bytes : files) {
        SCOPED_TRACE(bytes.size());
        EXPECT_TRUE(ReadBmpFile(write(bytes)) == DecodeBmp(bytes));
    }

    gfxtest::Bytes damaged = full;
    damaged[28] = 7; // bit count
    try {
        ReadBmpFile(write(damaged));
        ADD_FAILURE() << "accepted";
    } catch (const BmpError& e) {
        // The whole text is compared, so a refusal of the content reads the same as from
        // DecodeBmp, without the file name.
        EXPECT_STREQ(e.what(), "BMP: unsupported bit count 7");
    }
}
