/*
 * Builds small Ogg Vorbis streams in memory and checks what OggVorbisTagReader makes of them:
 * stream numbers, duration, bit rate, title and artist. A test sets fields of OggFixture, Build
 * lays out the pages through PageHeader, and the local Read runs the reader over the bytes and
 * hands it back for the assertions. Several tests patch or cut the built bytes by absolute offset,
 * so the page and packet lengths in Build and those offsets have to change together.
 */
#include "tags/OggVorbisTagReader.h"

#include "tests/tags/Bytes.h"
#include "tests/tags/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using quib::MemorySource;
using quib::OggVorbisTagReader;
using quibtest::Bytes;

namespace {

// The part before the lacing values is 27 bytes (4 + 1 + 1 + 8 + 4 + 4 + 4 + 1), so one value
// makes a 28-byte header and three make 30; tests use these sums as offsets. Sequence number and
// checksum stay 0.
Bytes PageHeader(std::uint64_t granule, const std::vector<std::uint8_t>& lacing) {
    Bytes page;
    page.Text("OggS").U8(0).U8(0).U64(granule).U32(0x1234).U32(0).U32(0);
    page.U8(static_cast<std::uint8_t>(lacing.size())).Append(lacing);
    return page;
}

// A stream made the way the reader expects it: the identification packet alone
// on the first page, the comment packet starting the second, then audio pages
// and a last page with the granule position.
struct OggFixture {
    std::uint8_t Channels = 2;
    std::uint32_t SampleRate = 44100;
    std::int32_t Nominal = 128000;
    std::vector<std::string> Fields;
    std::string Vendor = "test encoder";
    std::int32_t FieldCount = -1; // -1: the number of Fields
    bool CommentHeader = true;
    std::size_t Audio = 20000;
    std::uint64_t Granule = 180ull * 44100;
    std::size_t TrailingJunk = 0;
    std::size_t LastPageData = 100;
    bool CutLastPage = false;  // keep only its first 10 bytes (up to the granule's low half)
    std::size_t IdPadding = 0; // bytes the first page carries after the 30-byte packet
    Bytes Prefix;

    Bytes Build() const {
        Bytes id;
        id.U8(1)
            .Text("vorbis")
            .U32(0)
            .U8(Channels)
            .U32(SampleRate)
            .U32(0)
            .U32(static_cast<std::uint32_t>(Nominal));
        // Brings the packet to 30 bytes: 1 + 6 + 4 + 1 + 4 + 4 + 4 from the fields above and 4 + 1
        // + 1 here.
        id.U32(0).U8(0xB8).U8(1);
        Bytes comments;
        if (CommentHeader) {
            comments.U8(3)
                .Text("vorbis")
                .U32(static_cast<std::uint32_t>(Vendor.size()))
                .Text(Vendor);
            // The count may disagree with the fields that follow, which lets a test announce more
            // of them than exist.
            comments.U32(FieldCount < 0 ? Fields.size() : FieldCount);
            for (const auto& f : Fields)
                comments.U32(static_cast<std::uint32_t>(f.size())).Text(f);
            comments.U8(1);
        } else {
            comments.U8(5).Text("vorbis").Fill(20);
        }
        Bytes file;
        file.Append(Prefix)
            .Append(PageHeader(0, {static_cast<std::uint8_t>(30 + IdPadding)}))
            .Append(id)
            .Fill(IdPadding, 0x20);
        file.Append(PageHeader(0, {255, 255, 17})).Append(comments);
        // The filler bytes never spell OggS, so a search back from the end can stop only at a real
        // page header.
        file.Append(PageHeader(4096, {255})).Fill(Audio, 0x55);
        Bytes last = PageHeader(Granule, {static_cast<std::uint8_t>(LastPageData)});
        last.Fill(LastPageData, 0x66);
        if (CutLastPage)
            last = Bytes().Append(
                std::vector<std::uint8_t>(last.Data().begin(), last.Data().begin() + 10));
        file.Append(last).Fill(TrailingJunk, 0x77);
        return file;
    }
};

OggVorbisTagReader Read(const Bytes& bytes, bool expected = true) {
    OggVorbisTagReader ogg;
    MemorySource source(bytes.Data());
    EXPECT_EQ(ogg.ReadFrom(source), expected);
    return ogg;
}

} // namespace

TEST(OggVorbis, ReadsStreamNumbersAndDerivesDurationAndBitRate) {
    OggFixture f;
    Bytes bytes = f.Build();
    OggVorbisTagReader ogg = Read(bytes);
    EXPECT_EQ(ogg.FileSize, std::int64_t(bytes.Size()));
    EXPECT_EQ(ogg.ID3v2Size, 0);
    EXPECT_EQ(ogg.Channels, 2);
    EXPECT_EQ(ogg.SampleRate, 44100);
    EXPECT_EQ(ogg.NominalKbps, 128);
    EXPECT_EQ(ogg.Samples, 180 * 44100);
    EXPECT_DOUBLE_EQ(ogg.Duration(), 180.0);
    EXPECT_EQ(ogg.BitRate(), 1); // about 20 kB over 180 s
    EXPECT_TRUE(ogg.Valid());
}

TEST(OggVorbis, HoldsOnlyTheLow16BitsOfRates) {
    OggFixture f;
    f.SampleRate = 96000;
    f.Nominal = 127500; // 127.5 rounds to even
    OggVorbisTagReader ogg = Read(f.Build());
    EXPECT_EQ(ogg.SampleRate, 30464);
    EXPECT_EQ(ogg.NominalKbps, 128);
    // 126.5 also goes to its even neighbour, here downwards, where rounding halves up would give
    // 127.
    f.Nominal = 126500;
    EXPECT_EQ(Read(f.Build()).NominalKbps, 126);
    f.Nominal = -1000; // "unset" to Vorbis
    EXPECT_EQ(Read(f.Build()).NominalKbps, 0);
}

TEST(OggVorbis, FallsBackToTheNominalRateWithoutAUsableLastPage) {
    OggFixture far;
    // The last page then starts 128 + 12100 = 12228 bytes before the end, past the 12060 that the
    // search covers.
    far.TrailingJunk = 12100;
    OggFixture zero;
    zero.Granule = 0;
    OggFixture negative;
    // The low half of the granule position counts as a signed 32-bit number: this one is negative,
    // and the next fixture's low half is 0 although its high half is not.
    negative.Granule = 0x80000000ull;
    OggFixture highBitsOnly;
    highBitsOnly.Granule = 0x100000000ull;
    for (const OggFixture* f : {&far, &zero, &negative, &highBitsOnly}) {
        Bytes bytes = f->Build();
        OggVorbisTagReader ogg = Read(bytes);
        EXPECT_LE(ogg.Samples, 0);
        // For 128 kbit/s and 2 channels this is size / 16000, so the 20272 bytes of the
        // zero-granule fixture last about 1.27 s instead of 180.
        const double expected = double(bytes.Size()) / 128 / 2 / 125 * 2;
        EXPECT_DOUBLE_EQ(ogg.Duration(), expected);
        EXPECT_EQ(ogg.BitRate(), 128)
            << "size / duration / 125 is the nominal rate times channels / 2";
    }
}

TEST(OggVorbis, LastPageIsSearchedFrom10To12060BytesBeforeTheEnd) {
    struct Case {
        bool cut;
        std::size_t junk;
        bool found;
    };
    // The last page starts 128 bytes before the junk, or 10 when cut.
    const Case cases[] = {
        {true, 0, true},       {true, 1, true},  {false, 11932, true},
        {false, 11933, false}, {false, 0, true},
    };
    // 128 + 11932 = 12060 is the farthest start still found; one more junk byte loses the page and
    // Samples stays 0.
    for (const auto& c : cases) {
        OggFixture f;
        f.CutLastPage = c.cut;
        f.TrailingJunk = c.junk;
        f.Audio = 30000; // keeps the audio page out of reach
        EXPECT_EQ(Read(f.Build()).Samples, c.found ? 180 * 44100 : 0) << c.cut << " " << c.junk;
    }
}

TEST(OggVorbis, ValidityNeedsMonoOrStereoAndAPlausibleDuration) {
    OggFixture sixChannels;
    sixChannels.Channels = 6;
    EXPECT_FALSE(Read(sixChannels.Build()).Valid());

    OggFixture noRate;
    noRate.SampleRate = 0;
    EXPECT_FALSE(Read(noRate.Build()).Valid());

    OggFixture tooShort;
    tooShort.Granule = 4000; // 0.09 s
    EXPECT_FALSE(Read(tooShort.Build()).Valid());

    // With neither a granule position nor a nominal rate there is nothing to divide by, and
    // duration and bit rate come out as 0, not as infinity or NaN.
    OggFixture nothingToGoOn;
    nothingToGoOn.Granule = 0;
    nothingToGoOn.Nominal = 0;
    OggVorbisTagReader ogg = Read(nothingToGoOn.Build());
    EXPECT_EQ(ogg.Duration(), 0.0);
    EXPECT_EQ(ogg.BitRate(), 0);
    EXPECT_FALSE(ogg.Valid());
}

TEST(OggVorbis, MatchesCommentNamesCaseInsensitively) {
    OggFixture f;
    f.Fields = {"artist=Band", "TITLE=First", "Title=Song", "ALBUM=Ignored", "no equals sign"};
    OggVorbisTagReader ogg = Read(f.Build());
    EXPECT_EQ(ogg.Artist, "Band");
    EXPECT_EQ(ogg.Title, "Song") << "a later field replaces an earlier one";

    // PERFORMER fills Artist too, and blanks and control characters around a value are trimmed.
    f.Fields = {"PERFORMER=Orchestra", "TITLE= \tSpaced\x01 "};
    ogg = Read(f.Build());
    EXPECT_EQ(ogg.Artist, "Orchestra");
    EXPECT_EQ(ogg.Title, "Spaced");

    f.Fields = {"PERFORMER=Orchestra", "ARTIST=Band"};
    EXPECT_EQ(Read(f.Build()).Artist, "Band");

    f.Fields = {"TITLE=\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F \xE2\x82\xAC"};
    EXPECT_EQ(Read(f.Build()).Title, "Песня €");
}

TEST(OggVorbis, CutsLongFieldsAt250BytesAndSkipsTheirRest) {
    OggFixture f;
    // The 250 bytes include the name: TITLE= takes 6 and leaves 244. The other 56 bytes must be
    // stepped over, or the length of the ARTIST field would be read from inside the title.
    f.Fields = {"TITLE=" + std::string(300, 'a'), "ARTIST=After"};
    OggVorbisTagReader ogg = Read(f.Build());
    EXPECT_EQ(ogg.Title, std::string(244, 'a'));
    EXPECT_EQ(ogg.Artist, "After");

    // 6 + 243 = 249, so the 250th byte is the first half of a two-byte character.
    f.Fields = {"TITLE=" + std::string(243, 'a') + "\xC3\xA9"};
    EXPECT_EQ(Read(f.Build()).Title, std::string(243, 'a'))
        << "a character cut at the 250th byte is dropped";
}

TEST(OggVorbis, CommentListEndsAtTheEndOfTheFile) {
    OggFixture f;
    f.Fields = {"ARTIST=Band", "TITLE=Song"};
    f.FieldCount = 0x7FFFFFFF;
    Bytes bytes = f.Build();
    // Cut the file right after the two fields.
    std::vector<std::uint8_t> cut(bytes.Data().begin(), bytes.Data().begin() + 28 + 30 + 27 + 3 +
                                                            7 + 4 + 12 + 4 + 4 + 11 + 4 + 10);
    OggVorbisTagReader ogg = Read(Bytes().Append(cut));
    EXPECT_EQ(ogg.Artist, "Band");
    EXPECT_EQ(ogg.Title, "Song");
}

TEST(OggVorbis, HostileLengthsReadNothingBeyondTheFile) {
    OggFixture f;
    f.Fields = {"TITLE=Song"};
    Bytes bytes = f.Build();
    // Offset 95: first page header 28, identification packet 30, second page header 27 + 3, packet
    // type and name 7.
    const std::size_t vendorLength = 28 + 30 + 27 + 3 + 7;
    OggVorbisTagReader ogg = Read(Bytes(bytes).Patch32(vendorLength, 0xFFFFFFFF));
    EXPECT_EQ(ogg.Title, "");
    // Only the comments are lost; the last page, found from the end, still gives the duration.
    EXPECT_TRUE(ogg.Valid());
}

TEST(OggVorbis, MissingCommentHeaderIsNotAnError) {
    OggFixture f;
    f.CommentHeader = false;
    OggVorbisTagReader ogg = Read(f.Build());
    EXPECT_EQ(ogg.Title, "");
    EXPECT_EQ(ogg.Artist, "");
    EXPECT_TRUE(ogg.Valid());
}

TEST(OggVorbis, TakesTheSecondPageRightAfterTheThirtyIdentificationBytes) {
    // Not where the first page's lacing says it ends: a longer first packet
    // hides the comment header.
    OggFixture f;
    f.Fields = {"TITLE=Song"};
    // The second page now starts at byte 59, while the reader looks for it at 28 + 30 = 58.
    f.IdPadding = 1;
    OggVorbisTagReader ogg = Read(f.Build());
    EXPECT_EQ(ogg.Title, "");
    EXPECT_TRUE(ogg.Valid());
}

TEST(OggVorbis, SkipsALeadingID3v2Tag) {
    OggFixture f;
    f.Fields = {"TITLE=Song"};
    // Size bytes 0 0 1 5 give 128 + 5 + 10; the footer flag adds 10 more.
    f.Prefix.Text("ID3").U8(4).U8(0).U8(0x10).U8(0).U8(0).U8(1).U8(5).Fill(143, 0xEE);
    Bytes bytes = f.Build();
    OggVorbisTagReader ogg = Read(bytes);
    EXPECT_EQ(ogg.ID3v2Size, 153);
    EXPECT_EQ(ogg.Title, "Song");
    EXPECT_DOUBLE_EQ(ogg.Duration(), 180.0);
    EXPECT_EQ(ogg.BitRate(), std::uint16_t(std::lround((bytes.Size() - 153) / 180.0 / 125)));
}

TEST(OggVorbis, RejectsOtherStreamsAndLeavesPropertiesReset) {
    OggFixture f;
    Bytes good = f.Build();
    Bytes notOgg = Bytes(good);
    notOgg.Patch32(0, 0x53676758); // "XggS"
    Bytes notVorbis = Bytes(good);
    // Overwrites the start of the identification packet, right after the 28-byte page header, so
    // its type byte is no longer 1.
    notVorbis.Patch32(28, 0x6F76017F);
    Bytes oversizedID3;
    // Four 7-bit groups of ones announce 268435455 bytes, so the stream would have to start far
    // beyond the end.
    oversizedID3.Text("ID3").U8(4).U8(0).U8(0).U8(0x7F).U8(0x7F).U8(0x7F).U8(0x7F).Append(good);
    for (const Bytes* bytes : {&notOgg, &notVorbis, &oversizedID3}) {
        OggVorbisTagReader ogg = Read(*bytes, false);
        EXPECT_EQ(ogg.FileSize, 0);
        EXPECT_EQ(ogg.Channels, 0);
        EXPECT_FALSE(ogg.Valid());
    }
    Read(Bytes(), false);
    Read(Bytes().Text("OggS"), false);
}

TEST(OggVorbis, ReadsFilesAndThrowsWhenOneCannotBeOpened) {
    OggFixture f;
    f.Fields = {"TITLE=Song"};
    quibtest::TempDir dir;
    OggVorbisTagReader ogg;
    ASSERT_TRUE(ogg.ReadFromFile(dir.Write("a.ogg", f.Build().Data())));
    EXPECT_EQ(ogg.Title, "Song");
    // A missing file throws here, while the TagLib and WMA readers return false for one.
    EXPECT_THROW(ogg.ReadFromFile(dir.Path().string() + "/missing.ogg"), std::runtime_error);
}
