/*
 * Builds small archives in memory, some of them deliberately wrong, writes them to a temporary
 * directory and loads a picture from them. An archive is a count followed by entries of name
 * length, name, inflated size and zlib stream. No compressed length is stored, so the reader finds
 * the next entry only by inflating the current one. The tests separate two kinds of bad input: a
 * malformed header ends the scan quietly, while a damaged stream raises an error. In both cases
 * the bitmap keeps the last match that was decoded.
 */
#include "skin/files/ArchiveReader.h"
#include "skin/files/LoadFromArchive.h"
#include "skin/files/SkinFileError.h"
#include "tests/skin/TestFiles.h"
#include "tools/qmsh-pack/ArchiveWriter.h"

#include "platform/gfx/BmpCodec.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <typeinfo>

namespace quib {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Bmp(int width, int height, gfx::Pixel fill) {
    return gfx::EncodeBmp24(gfx::Bitmap(width, height, fill));
}

// A picture of noise, so that its zlib stream is longer than the read-ahead buffer.
Bytes NoisyBmp(int width, int height, std::uint32_t seed) {
    test::BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.seed = seed;
    return test::MakeBmp(layout);
}

// The declared size here is the true one. Tests that need a wrong size call AppendEntry
// themselves.
Bytes Entry(std::string_view name, const Bytes& content) {
    Bytes out;
    AppendEntry(out, name, static_cast<std::int32_t>(content.size()), ZlibCompress(content));
    return out;
}

// The count is written as given and not checked against the parts, so a test can claim more or
// fewer entries than the archive holds.
Bytes Archive(std::int32_t count, std::initializer_list<Bytes> parts) {
    Bytes out;
    AppendCount(out, count);
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Name lengths and sizes are stored in the same form as the count, so AppendCount can write a lone
// header field for the malformed cases.
Bytes Int32(std::int32_t value) {
    Bytes out;
    AppendCount(out, value);
    return out;
}

// The starting picture and the red and blue ones all differ in size and colour, so a comparison
// tells which of them the bitmap holds. bitmap_ is cloned from before_ and must stay declared
// after it, since members are initialised in that order.
class SkinFilesArchive : public ::testing::Test {
protected:
    std::string Write(const Bytes& archive) { return dir_.Write("QuibShell.qmsh", archive); }

    const gfx::Bitmap before_{3, 2, 0x123456};
    const Bytes red_ = Bmp(4, 3, 0xFF0000);
    const Bytes blue_ = Bmp(5, 2, 0x0000FF);
    gfx::Bitmap bitmap_ = before_.Clone();

private:
    test::TempDir dir_;
};

TEST_F(SkinFilesArchive, LoadsTheMatchInTheMiddleAndStillReadsEveryEntryToTheEnd) {
    const Bytes archive = Archive(3, {Entry("logo.bmp", blue_), Entry("splash.bmp", red_),
                                      Entry("about.txt", Bytes(100, 'a'))});
    const std::string path = Write(archive);
    int pumps = 0;
    LoadFromArchive(path, "splash.bmp", bitmap_, [&] { ++pumps; });
    EXPECT_EQ(bitmap_, gfx::DecodeBmp(red_));
    // The hook runs once per entry, whether or not its name matches.
    EXPECT_EQ(pumps, 3);

    ArchiveReader reader(path);
    ASSERT_EQ(reader.EntryCount(), 3);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        auto header = reader.ReadEntryHeader();
        ASSERT_TRUE(header);
        names.push_back(header->name);
        // The content is dropped, but inflating it is what moves the reader on to the next header.
        reader.InflateEntry(*header);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"logo.bmp", "splash.bmp", "about.txt"}));
    EXPECT_EQ(reader.Position(), static_cast<std::int64_t>(archive.size()));
}

TEST_F(SkinFilesArchive, ADamagedEntryAfterTheMatchIsStillInflated) {
    Bytes damaged = Entry("about.txt", Bytes(100, 'a'));
    damaged[damaged.size() - 1] ^= 0xFF; // the Adler-32 trailer
    int pumps = 0;
    // The match is decoded before the damaged entry is reached, so the error arrives with the new
    // picture already in place.
    EXPECT_THROW(LoadFromArchive(Write(Archive(2, {Entry("splash.bmp", red_), damaged})),
                                 "splash.bmp", bitmap_, [&] { ++pumps; }),
                 DecompressionError);
    EXPECT_EQ(bitmap_, gfx::DecodeBmp(red_));
    EXPECT_EQ(pumps, 2); // the hook runs before each entry is inflated
}

TEST_F(SkinFilesArchive, NamesMatchOnlyByteForByte) {
    for (const char* name :
         {"Splash.bmp", "SPLASH.BMP", "splash.bm", "splash.bmpx", "", "splash"}) {
        SCOPED_TRACE(name);
        LoadFromArchive(Write(Archive(1, {Entry(name, red_)})), "splash.bmp", bitmap_);
        EXPECT_EQ(bitmap_, before_);
    }
}

TEST_F(SkinFilesArchive, TheLastOfSeveralMatchesWins) {
    // The scan does not stop at a match, so the blue picture replaces the red one.
    LoadFromArchive(Write(Archive(3, {Entry("splash.bmp", red_), Entry("x", red_),
                                      Entry("splash.bmp", blue_)})),
                    "splash.bmp", bitmap_);
    EXPECT_EQ(bitmap_, gfx::DecodeBmp(blue_));
}

TEST_F(SkinFilesArchive, AnInvalidLaterMatchKeepsTheEarlierPicture) {
    // These bytes inflate without error and fail only when decoded as a picture, hence a different
    // error type than for a damaged stream.
    const Bytes notBmp(64, 'x');
    EXPECT_THROW(
        LoadFromArchive(Write(Archive(2, {Entry("splash.bmp", red_), Entry("splash.bmp", notBmp)})),
                        "splash.bmp", bitmap_),
        InvalidBitmapError);
    EXPECT_EQ(bitmap_, gfx::DecodeBmp(red_));
}

TEST_F(SkinFilesArchive, StreamsLongerThanTheReadAheadBufferAreFollowedCorrectly) {
    // Random bytes hardly compress, so the stream needs several refills of the buffer. The picture
    // after it is found only if the reader resumes exactly where the stream ended, not where its
    // last block read ended. The assertions below make sure that the streams really are that long.
    const Bytes noise = test::RandomBytes(3 * kArchiveReadAheadBytes + 7, 5);
    const Bytes bigSplash = NoisyBmp(120, 100, 9);
    const Bytes first = Entry("noise.bin", noise);
    ASSERT_GT(first.size(), 3 * kArchiveReadAheadBytes);
    ASSERT_GT(Entry("splash.bmp", bigSplash).size(), kArchiveReadAheadBytes);

    LoadFromArchive(Write(Archive(3, {first, Entry("splash.bmp", bigSplash), Entry("tail", red_)})),
                    "splash.bmp", bitmap_);
    EXPECT_EQ(bitmap_, gfx::DecodeBmp(bigSplash));
}

TEST_F(SkinFilesArchive, TheCountDecidesHowManyEntriesAreRead) {
    struct Case {
        std::int32_t count;
        bool loads;
    };
    // Past a count of 0 or less nothing is read, not even the damaged bytes that follow;
    // a count larger than the file can hold reads what is there and stops at its end.
    for (Case c : {Case{0, false}, Case{-1, false}, Case{INT_MIN, false}, Case{1, true},
                   Case{INT_MAX, true}}) {
        SCOPED_TRACE(c.count);
        bitmap_ = before_.Clone();
        LoadFromArchive(Write(Archive(c.count, {Entry("splash.bmp", red_)})), "splash.bmp",
                        bitmap_);
        EXPECT_EQ(bitmap_, c.loads ? gfx::DecodeBmp(red_) : before_.Clone());
    }
    // A claimed count is cut to what the file could hold at 16 bytes per entry. That is the least
    // an entry can take: 4 bytes of name length, an empty name, 4 bytes of size and the 8 bytes of
    // the shortest zlib stream.
    EXPECT_EQ(ArchiveReader(Write(Archive(INT_MAX, {Entry("splash.bmp", red_)}))).EntryCount(),
              static_cast<std::int32_t>(Entry("splash.bmp", red_).size() / 16));
}

TEST_F(SkinFilesArchive, AMalformedHeaderEndsTheScanQuietly) {
    const Bytes splash = Entry("splash.bmp", red_);
    struct Case {
        const char* what;
        Bytes archive;
    };
    // Several cases put a good splash.bmp entry after the bad header; it must not be loaded, which
    // shows that the scan stops there instead of skipping ahead. In "end inside the size" the
    // slice from 4 to 16 holds the 10 name bytes and only 2 of the 4 size bytes. In "name beyond
    // the length limit" the file does contain the whole name, so the limit alone turns it down.
    const std::vector<Case> cases = {
        {"no count", {}},
        {"short count", {1, 0}},
        {"end inside the name length", Archive(2, {Entry("a", blue_), {3, 0}})},
        {"end inside the name", Archive(1, {Int32(10), {'s', 'p', 'l'}})},
        {"end inside the size",
         Archive(1, {Int32(10), Bytes(splash.begin() + 4, splash.begin() + 16)})},
        {"negative name length", Archive(2, {Int32(-5), splash})},
        {"name longer than the file", Archive(1, {Int32(1 << 20), splash})},
        {"name beyond the length limit",
         Archive(1,
                 {Int32(kMaxArchiveNameBytes + 1), Bytes(kMaxArchiveNameBytes + 1, 'n'), splash})},
        {"negative size", Archive(2, {Int32(1), {'a'}, Int32(-3), ZlibCompress(red_), splash})},
        {"size 0", Archive(2, {Int32(1), {'a'}, Int32(0), ZlibCompress(Bytes{}), splash})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NO_THROW(LoadFromArchive(Write(c.archive), "splash.bmp", bitmap_));
        EXPECT_EQ(bitmap_, before_);
    }
}

TEST_F(SkinFilesArchive, DamagedStreamsRaiseAndKeepTheEarlierMatch) {
    const Bytes stream = ZlibCompress(blue_);
    const auto size = static_cast<std::int32_t>(blue_.size());
    // Takes the declared size separately from the stream, so that the two can disagree.
    auto entry = [](std::int32_t declared, const Bytes& zlib) {
        Bytes out;
        AppendEntry(out, "splash.bmp", declared, zlib);
        return out;
    };
    Bytes corrupt = stream;
    corrupt[0] = 0x00; // not a zlib header
    Bytes badDeflate = stream;
    badDeflate[2] = 0xFF; // a reserved block type
    // Cuts off the 4 checksum bytes and 6 bytes before them.
    const Bytes truncated(stream.begin(), stream.end() - 10);

    struct Case {
        const char* what;
        Bytes entry;
        const std::type_info& raises;
    };
    // One byte too few declared leaves the stream with output to spare, a decompression error; one
    // too many leaves the reader short, a read error. Deflate expands by at most about 1032 to 1,
    // so a stream of under 100 bytes cannot yield the 10,000,000 declared.
    const std::vector<Case> cases = {
        {"bad zlib header", entry(size, corrupt), typeid(DecompressionError)},
        {"bad deflate block", entry(size, badDeflate), typeid(DecompressionError)},
        {"more content than declared", entry(size - 1, stream), typeid(DecompressionError)},
        {"stream ends before the declared size", entry(size + 1, stream), typeid(FileReadError)},
        {"file ends inside the stream", entry(size, truncated), typeid(FileReadError)},
        {"size the rest of the file cannot inflate to", entry(10'000'000, stream),
         typeid(FileReadError)},
        {"size beyond the limit", entry(kMaxArchiveEntryBytes + 1, stream),
         typeid(ArchiveLimitError)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bitmap_ = before_.Clone();
        const std::string path = Write(Archive(2, {Entry("splash.bmp", red_), c.entry}));
        try {
            LoadFromArchive(path, "splash.bmp", bitmap_);
            ADD_FAILURE() << "no error raised";
        } catch (const SkinFileError& error) {
            // Compares the exact type, where EXPECT_THROW would also accept a derived one and
            // could not take the type from a table.
            EXPECT_EQ(typeid(error), c.raises) << error.what();
        }
        EXPECT_EQ(bitmap_, gfx::DecodeBmp(red_));
    }
}

TEST_F(SkinFilesArchive, AMissingArchiveRaisesAnOpenError) {
    EXPECT_THROW(LoadFromArchive("/nonexistent/QuibShell.qmsh", "splash.bmp", bitmap_),
                 FileOpenError);
    EXPECT_EQ(bitmap_, before_);
}

} // namespace
} // namespace quib
