/*
 * Builds 128-byte ID3v1 tags and checks what Id3v1TagReader takes from them, through memory and
 * through files. The tests tell two outcomes apart: a read that fails, and one that succeeds but
 * leaves Exists false.
 */
#include "tags/Id3v1TagReader.h"

#include "tests/tags/Bytes.h"
#include "tests/tags/TempDir.h"

#include <gtest/gtest.h>

using quib::Id3v1TagReader;
using quib::MemorySource;
using quibtest::Bytes;

namespace {

Bytes Tag(std::string_view title, std::uint8_t titlePad, std::string_view artist,
          std::uint8_t artistPad) {
    Bytes tag;
    // Neither text may be longer than 30 bytes, or the unsigned subtraction wraps to a huge count.
    // Marker, title and artist take 3 + 30 + 30 = 63 bytes, and zeros fill the other 65.
    tag.Text("TAG").Text(title).Fill(30 - title.size(), titlePad);
    tag.Text(artist).Fill(30 - artist.size(), artistPad);
    tag.Fill(128 - tag.Size(), 0);
    return tag;
}

bool Read(Id3v1TagReader& tag, const Bytes& bytes) {
    MemorySource source(bytes.Data());
    return tag.ReadFrom(source);
}

} // namespace

TEST(ID3v1, ReadsTrimmedFieldsFromTheLast128Bytes) {
    Bytes file;
    file.Fill(1000, 0xFF).Append(Tag("Song", 0, "Band", ' '));
    Id3v1TagReader tag;
    ASSERT_TRUE(Read(tag, file));
    EXPECT_TRUE(tag.Exists);
    EXPECT_EQ(tag.Title, "Song");
    EXPECT_EQ(tag.Artist, "Band");
}

TEST(ID3v1, KeepsFullWidthFieldsAndLeadingSpaces) {
    const std::string full(30, 'x');
    Id3v1TagReader tag;
    // A title of 30 letters has no terminator and must not run on into the artist. The space, tab
    // and control byte after Band are trimmed.
    ASSERT_TRUE(Read(tag, Tag(full, 0, "  Band \t\x01", 0)));
    EXPECT_EQ(tag.Title, full);
    EXPECT_EQ(tag.Artist, "  Band");
}

TEST(ID3v1, DecodesWindows1251) {
    Id3v1TagReader tag;
    // The second literal is split because \xB9 would otherwise take the digit 1 into its escape.
    ASSERT_TRUE(Read(tag, Tag("\xCF\xE5\xF1\xED\xFF", 0,
                              "\xA8\xEB\xEA\xE0 \xB9"
                              "1",
                              0)));
    EXPECT_EQ(tag.Title, "Песня");
    EXPECT_EQ(tag.Artist, "Ёлка №1");
}

TEST(ID3v1, WithoutMarkerReadsButFindsNothing) {
    Bytes file;
    // This is 3 + 4 + 121 = 128 bytes, long enough for a tag, so only the marker is wrong. The
    // values set beforehand show that a read clears old results.
    file.Text("TAX").Text("Song").Fill(121, 0);
    Id3v1TagReader tag;
    tag.Exists = true;
    tag.Title = "stale";
    ASSERT_TRUE(Read(tag, file));
    EXPECT_FALSE(tag.Exists);
    EXPECT_EQ(tag.Title, "");
    EXPECT_EQ(tag.Artist, "");
}

TEST(ID3v1, FilesShorterThanATagOrMissingFail) {
    Bytes shortFile;
    shortFile.Text("TAG").Fill(97, 'a');
    Id3v1TagReader tag;
    EXPECT_FALSE(Read(tag, shortFile));
    EXPECT_FALSE(tag.ReadFromFile("/nonexistent/song.mp3"));

    quibtest::TempDir dir;
    EXPECT_FALSE(tag.ReadFromFile(dir.Path().string())) << "a folder is not a file";
    ASSERT_TRUE(tag.ReadFromFile(dir.Write("exact.mp3", Tag("Only", 0, "", 0).Data())));
    EXPECT_TRUE(tag.Exists);
    EXPECT_EQ(tag.Title, "Only");
}
