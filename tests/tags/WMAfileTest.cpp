/*
 * Assembles ASF files, the container of WMA, in memory and checks how WmaTagReader walks them and
 * when it calls a stream valid. Object wraps a body in GUID and size, the property and description
 * builders use it for their children, Asf joins the children behind the file header, and Read runs
 * the reader on the result. Plausible supplies two children that make a stream valid, and With
 * adds one more. Tests that damage a file patch it by offset, so they depend on the 30-byte file
 * header and the 24-byte object header built here.
 */
#include "tags/WmaTagReader.h"

#include "tests/tags/Bytes.h"
#include "tests/tags/TempDir.h"

#include <gtest/gtest.h>

using quib::MemorySource;
using quib::WmaTagReader;
using quibtest::Bytes;
using namespace std::string_view_literals;

namespace {

// GUIDs in file byte order.
const std::vector<std::uint8_t> kHeader = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                           0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const std::vector<std::uint8_t> kFileProperties = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                                   0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const std::vector<std::uint8_t> kStreamProperties = {
    0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11, 0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const std::vector<std::uint8_t> kContentDescription = {
    0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const std::vector<std::uint8_t> kExtendedContentDescription = {
    0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11, 0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};

Bytes Object(const std::vector<std::uint8_t>& guid, const Bytes& body) {
    Bytes object;
    // The size counts the object's own header, 16 bytes of GUID and 8 of size, so an empty body
    // still gives 24.
    object.Append(guid).U64(24 + body.Size()).Append(body);
    return object;
}

Bytes FileProperties(std::int32_t maxBitRate) {
    Bytes body;
    // The rate lands 100 bytes into the object, its 24-byte header included.
    body.Fill(100 - 24).U32(static_cast<std::uint32_t>(maxBitRate));
    return Object(kFileProperties, body);
}

Bytes StreamProperties(std::uint16_t channels, std::int32_t sampleRate, std::int32_t byteRate) {
    Bytes body;
    // The format tag sits at offset 78 (24 + 54) and the channel count at 80, both counted from
    // the start of the object.
    body.Fill(80 - 24 - 2).U16(0x0161).U16(channels).U32(sampleRate).U32(byteRate).Fill(8);
    return Object(kStreamProperties, body);
}

Bytes WideString(std::u16string_view text) {
    return Bytes().Wide(text);
}

Bytes ContentDescription(const Bytes& title, const Bytes& author) {
    Bytes body;
    // Five lengths in bytes, not characters, come first, then the texts in the same order; the
    // third is 6 because "(c)" takes two bytes per character.
    body.U16(static_cast<std::uint16_t>(title.Size()))
        .U16(static_cast<std::uint16_t>(author.Size()))
        .U16(6)
        .U16(0)
        .U16(0);
    body.Append(title).Append(author).Wide(u"(c)");
    return Object(kContentDescription, body);
}

struct Descriptor {
    std::u16string Name;
    std::uint16_t Type;
    Bytes Value;
};

Bytes ExtendedContentDescription(const std::vector<Descriptor>& descriptors) {
    Bytes body;
    body.U16(static_cast<std::uint16_t>(descriptors.size()));
    for (const auto& d : descriptors) {
        body.U16(static_cast<std::uint16_t>(d.Name.size() * 2)).Wide(d.Name);
        body.U16(d.Type).U16(static_cast<std::uint16_t>(d.Value.Size())).Append(d.Value);
    }
    return Object(kExtendedContentDescription, body);
}

Bytes Asf(const std::vector<Bytes>& children, std::int32_t count = -1) {
    Bytes inner;
    for (const auto& c : children)
        inner.Append(c);
    Bytes file;
    file.Append(kHeader).U64(30 + inner.Size());
    // A negative count means the real number of children; a test can also announce more than it
    // supplies.
    file.U32(count < 0 ? children.size() : static_cast<std::uint32_t>(count)).U8(1).U8(2);
    file.Append(inner);
    return file;
}

std::vector<Bytes> Plausible() {
    return {FileProperties(128000), StreamProperties(2, 44100, 16000)};
}

std::vector<Bytes> With(std::vector<Bytes> children, const Bytes& more) {
    children.push_back(more);
    return children;
}

WmaTagReader Read(const Bytes& bytes, bool expected = true) {
    WmaTagReader wma;
    MemorySource source(bytes.Data());
    EXPECT_EQ(wma.ReadFrom(source), expected);
    return wma;
}

} // namespace

TEST(WMAfile, TakesTitleAndAuthorFromTheContentDescription) {
    // The sv suffix keeps the embedded zero, which a plain literal would lose; the reader drops
    // it, and the blanks around Band.
    WmaTagReader wma = Read(Asf(
        With(Plausible(), ContentDescription(WideString(u"Song\0"sv), WideString(u"  Band ")))));
    EXPECT_TRUE(wma.Valid);
    EXPECT_EQ(wma.Title, u"Song");
    EXPECT_EQ(wma.Artist, u"Band");
}

TEST(WMAfile, CutsStringsAt250CharactersAndSkipsTheirRest) {
    // Of the 600 bytes the reader keeps 500 and must still step over the other 100, or the author
    // would start inside the title.
    const std::u16string title(300, u'x');
    WmaTagReader wma =
        Read(Asf(With(Plausible(), ContentDescription(WideString(title), WideString(u"Band")))));
    EXPECT_EQ(wma.Title, std::u16string(250, u'x'));
    EXPECT_EQ(wma.Artist, u"Band");

    Bytes odd = WideString(u"Song").U8('!');
    wma = Read(Asf(With(Plausible(), ContentDescription(odd, WideString(u"Band")))));
    EXPECT_EQ(wma.Title, u"Song");
    EXPECT_EQ(wma.Artist, u"Band");
}

TEST(WMAfile, ExtendedDescriptorsSkipOtherTypesAndLaterValuesWin) {
    std::vector<Bytes> children = Plausible();
    children.push_back(ContentDescription(WideString(u"Old title"), WideString(u"Old author")));
    // Names match regardless of case and surrounding blanks. The values of types 3 and 1 must be
    // stepped over by their length, and WM/TITLE replaces the title set by the earlier object.
    children.push_back(ExtendedContentDescription({
        {u"WM/TrackNumber", 3, Bytes().U32(7)},
        {u" wm/author ", 0, WideString(u"Band\0"sv)},
        {u"WM/AlbumTitle", 0, WideString(u"Album")},
        {u"WM/Picture", 1, Bytes().Fill(1000, 0xAB)},
        {u"WM/TITLE", 0, WideString(u"New title")},
    }));
    WmaTagReader wma = Read(Asf(children));
    EXPECT_TRUE(wma.Valid);
    EXPECT_EQ(wma.Title, u"New title");
    EXPECT_EQ(wma.Artist, u"Band");
}

TEST(WMAfile, EmptyContentDescriptionLengthsLeaveEarlierValues) {
    std::vector<Bytes> children = Plausible();
    children.push_back(ExtendedContentDescription({{u"WM/Author", 0, WideString(u"Band")}}));
    // A zero author length leaves Artist alone instead of clearing it, though this object comes
    // later.
    children.push_back(ContentDescription(WideString(u"Song"), Bytes()));
    WmaTagReader wma = Read(Asf(children));
    EXPECT_EQ(wma.Title, u"Song");
    EXPECT_EQ(wma.Artist, u"Band");
}

TEST(WMAfile, ImplausibleStreamsAreNotValid) {
    struct Case {
        std::int32_t maxBitRate;
        std::uint16_t channels;
        std::int32_t sampleRate;
        std::int32_t byteRate;
        bool valid;
    };
    // The valid rows touch the limits: bit rate 1 to 319999, 1 or 2 channels, 8000 to 96000 Hz,
    // byte rate 1 to 39999. 40000 bytes a second are 320 kbit/s, the same bound as for the bit
    // rate.
    const Case cases[] = {
        {128000, 2, 44100, 16000, true},  {319999, 1, 8000, 39999, true},
        {1, 2, 96000, 1, true},           {320000, 2, 44100, 16000, false},
        {0, 2, 44100, 16000, false},      {128000, 6, 44100, 16000, false},
        {128000, 0, 44100, 16000, false}, {128000, 2, 192000, 16000, false},
        {128000, 2, 7999, 16000, false},  {128000, 2, 44100, 40000, false},
        {128000, 2, 44100, 0, false},     {-5, 2, 44100, 16000, false},
    };
    for (const auto& c : cases) {
        WmaTagReader wma = Read(Asf(
            {FileProperties(c.maxBitRate), StreamProperties(c.channels, c.sampleRate, c.byteRate),
             ContentDescription(WideString(u"Song"), WideString(u"Band"))}));
        EXPECT_EQ(wma.Valid, c.valid)
            << c.maxBitRate << " " << c.channels << " " << c.sampleRate << " " << c.byteRate;
        EXPECT_EQ(wma.Title, c.valid ? u"Song" : u"");
    }
}

TEST(WMAfile, LaterStreamPropertiesOverwriteEarlierOnes) {
    WmaTagReader wma = Read(Asf(
        {FileProperties(128000), StreamProperties(2, 44100, 16000), StreamProperties(0, 0, 0)}));
    EXPECT_FALSE(wma.Valid);
}

TEST(WMAfile, NotAsfIsReadButNotValid) {
    Bytes riff;
    // Long enough to read a header from, so the result is true with Valid false; the five bytes
    // further down are not.
    riff.Text("RIFF").U32(100).Text("WAVEfmt ").Fill(100);
    WmaTagReader wma = Read(riff);
    EXPECT_FALSE(wma.Valid);
    Read(Bytes().Text("short"), false);
}

TEST(WMAfile, ShortReadsAndOversizedChildrenFail) {
    Bytes whole = Asf(With(Plausible(), ContentDescription(WideString(u"Song"), WideString(u"B"))));
    // The file has 282 bytes: header up to 30, file properties up to 134, stream properties up to
    // 232, then the description. The cuts fall inside each of these and right after the header.
    for (std::size_t cut : {20u, 30u, 100u, 200u, 250u}) {
        std::vector<std::uint8_t> part(whole.Data().begin(), whole.Data().begin() + cut);
        Read(Bytes().Append(part), false);
    }
    Bytes oversized = Asf(Plausible());
    oversized.Patch32(30 + 16, 0x7FFFFFF0);
    Read(oversized, false);
    // The rights notice (6 bytes) claims 6000: its read runs past the end.
    Bytes longRights = Asf(With(Plausible(), ContentDescription(WideString(u"Song"), Bytes())));
    // Counted from the end: 6 bytes of rights text, 8 of title, then the last three length fields,
    // the first of which belongs to the rights.
    longRights.Patch16(longRights.Size() - 6 - 8 - 6, 6000);
    Read(longRights, false);
}

TEST(WMAfile, SkippingPastTheEndIsNoFailedRead) {
    // The last descriptor's value claims more bytes than the file has; it is
    // skipped, not read, and the walk goes on at the end of its object.
    Bytes skipped = Asf(With(Plausible(), ExtendedContentDescription({
                                              {u"WM/Title", 0, WideString(u"Song")},
                                              {u"WM/Picture", 1, Bytes()},
                                          })));
    // The last two bytes are the length of the empty picture value.
    skipped.Patch16(skipped.Size() - 2, 60000);
    WmaTagReader wma = Read(skipped);
    EXPECT_TRUE(wma.Valid);
    EXPECT_EQ(wma.Title, u"Song");

    // A header with no children ends in its reserved bytes.
    Bytes empty = Asf({}, 0);
    Read(Bytes().Append(std::vector<std::uint8_t>(empty.Data().begin(), empty.Data().end() - 1)));
}

TEST(WMAfile, ChildSmallerThanItsHeaderEndsTheWalk) {
    Bytes zeroSize;
    // A size of 0 would leave the walk at the same object for ever, so it has to end there, and
    // the read still counts as a success.
    zeroSize.Append(kContentDescription).U64(0);
    // A count of two billion: without an end for the walk this would spin.
    Bytes file =
        Asf({FileProperties(128000), StreamProperties(2, 44100, 16000), zeroSize}, 0x7FFFFFFF);
    WmaTagReader wma = Read(file);
    EXPECT_TRUE(wma.Valid) << "what the walk found before it stopped still counts";
}

TEST(WMAfile, HugeCountsStopAtTheEndOfTheFile) {
    Bytes file = Asf(Plausible(), 0x7FFFFFFF);
    // Here the sizes are sound, so the walk goes on to a third child, and reading its header past
    // the end fails.
    Read(file, false);
    Bytes descriptors = Asf({ExtendedContentDescription({{u"WM/Title", 0, WideString(u"x")}})});
    descriptors.Patch16(30 + 24, 0xFFFF); // descriptor count 65535
    Read(descriptors, false);
}

TEST(WMAfile, ReadsFiles) {
    quibtest::TempDir dir;
    WmaTagReader wma;
    std::string name = dir.Write(
        "a.wma",
        Asf(With(Plausible(), ContentDescription(WideString(u"Song"), WideString(u"Band"))))
            .Data());
    ASSERT_TRUE(wma.ReadFromFile(name));
    EXPECT_TRUE(wma.Valid);
    EXPECT_FALSE(wma.ReadFromFile(name + ".missing"));
}
