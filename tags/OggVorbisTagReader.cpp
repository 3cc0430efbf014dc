/*
 * Takes the properties and texts of an Ogg Vorbis file from a few reads at computed positions.
 * ReadFrom steps over an ID3v2 tag, checks the identification header in the first page, collects
 * texts from the comment header in the second, then searches backwards from the end of the file
 * for the last page. The results land in the public fields; Duration, BitRate and Valid are worked
 * out from them at every call, so they describe a file only after a read that returned true.
 */
#include "tags/OggVorbisTagReader.h"

#include "platform/bytes/LittleEndian.h"
#include "tags/Rounding.h"
#include "tags/TagFile.h"
#include "tags/TextCodec.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace quib {

namespace {

constexpr std::size_t kPageHeaderSize = 27;
// 27 fixed header bytes plus a segment table of at most 255 entries.
constexpr std::size_t kPageReadSize = 282;
constexpr std::size_t kSegmentCountOffset = 26;
constexpr std::size_t kIdentificationSize = 30;
constexpr std::size_t kCommentMarkerSize = 7;
constexpr std::size_t kFieldCut = 250;
// The last page is looked for at FileSize - 10 down to FileSize - 12060.
constexpr std::int64_t kLastPageNearest = 10;
constexpr std::int64_t kLastPageFarthest = 12060;

// The size is stored as four 7-bit digits and leaves out the 10-byte header, added here: size
// bytes 0, 0, 2, 1 give 2 * 128 + 1 + 10 = 267. Flag 0x10 announces a footer of 10 more bytes. A
// tag said to be longer than the file counts as no tag, so reading starts at 0.
std::int64_t ID3v2TagSize(ByteSource& source, std::int64_t fileSize) {
    std::array<std::uint8_t, 10> head{};
    source.ReadAt(0, head);
    if (std::memcmp(head.data(), "ID3", 3) != 0)
        return 0;
    std::int64_t size = (std::int64_t(head[6]) << 21) + (std::int64_t(head[7]) << 14) +
                        (std::int64_t(head[8]) << 7) + head[9] + 10;
    if (head[5] & 0x10)
        size += 10;
    return size > fileSize ? 0 : size;
}

} // namespace

struct OggVorbisTagReader::Comments {
    std::string Title;
    std::string Artist;
    std::string Performer;

    // Text without '=' is ignored. Names match in any letter case, and a repeated name overwrites
    // the earlier value.
    void Match(std::string_view text) {
        text = TrimControl(text);
        std::size_t eq = text.find('=');
        if (eq == std::string_view::npos)
            return;
        std::string name = AsciiUpper(text.substr(0, eq));
        std::string* target = name == "TITLE"       ? &Title
                              : name == "ARTIST"    ? &Artist
                              : name == "PERFORMER" ? &Performer
                                                    : nullptr;
        if (target)
            *target = Utf16ToUtf8(DecodeVorbisUtf8(TrimControl(text.substr(eq + 1))));
    }
};

void OggVorbisTagReader::Reset() {
    FileSize = 0;
    ID3v2Size = 0;
    Channels = 0;
    SampleRate = 0;
    NominalKbps = 0;
    Samples = 0;
    Title.clear();
    Artist.clear();
}

bool OggVorbisTagReader::ReadFromFile(const std::string& fileName) {
    // An empty optional means the file did not open; false means it opened but was not recognised.
    if (const std::optional<bool> read = ReadTagFile(*this, fileName))
        return *read;
    throw std::runtime_error("OGG: cannot open " + fileName + ": " + std::strerror(errno));
}

bool OggVorbisTagReader::ReadFrom(ByteSource& source) {
    Reset();
    const auto fileSize = static_cast<std::int64_t>(source.Size());
    const std::int64_t id3v2Size = ID3v2TagSize(source, fileSize);

    std::array<std::uint8_t, kPageReadSize> page{};
    source.ReadAt(id3v2Size, page);
    if (std::memcmp(page.data(), "OggS", 4) != 0)
        return false;

    // The packet data follows the segment table, one byte per segment: with no ID3v2 tag and one
    // segment the header is at 27 + 1 = 28, and the second page at 28 + 30 = 58.
    const std::uint64_t identification = id3v2Size + kPageHeaderSize + page[kSegmentCountOffset];
    std::array<std::uint8_t, kIdentificationSize> id{};
    source.ReadAt(identification, id);
    if (id[0] != 1 || std::memcmp(id.data() + 1, "vorbis", 6) != 0)
        return false;

    // Nothing is stored before both signatures match, so a false return leaves the fields as Reset
    // set them. FindLastPage depends on FileSize being set here.
    FileSize = fileSize;
    ID3v2Size = id3v2Size;
    Channels = id[11];
    SampleRate = static_cast<std::uint16_t>(bytes::Le32(id.data() + 12));
    // A nominal rate of 0 or below means "unset" to Vorbis.
    double nominal = RoundHalfEven(static_cast<std::int32_t>(bytes::Le32(id.data() + 20)) / 1000.0);
    NominalKbps = nominal > 0 ? LowBits16(nominal) : 0;

    const std::uint64_t secondPage = identification + kIdentificationSize;
    source.ReadAt(secondPage, page);
    const std::uint64_t comment = secondPage + kPageHeaderSize + page[kSegmentCountOffset];
    std::array<std::uint8_t, kCommentMarkerSize> marker{};
    source.ReadAt(comment, marker);
    Comments comments;
    // A missing comment header is no failure: the texts stay empty and the read still succeeds.
    if (marker[0] == 3 && std::memcmp(marker.data() + 1, "vorbis", 6) == 0)
        ReadComments(source, comment + kCommentMarkerSize, comments);

    FindLastPage(source);
    Title = comments.Title;
    // PERFORMER is used when ARTIST is absent or empty.
    Artist = comments.Artist.empty() ? comments.Performer : comments.Artist;
    return true;
}

// The comment header is read as one run of bytes: a packet that goes on in
// the next page is read across that page's header as if it were data. Each
// string costs at least its 4-byte length, and the list ends at the end of the
// file, so a hostile count cannot make this loop long.
void OggVorbisTagReader::ReadComments(ByteSource& source, std::uint64_t position,
                                      Comments& comments) {
    const std::uint64_t end = source.Size();
    std::array<std::uint8_t, 4> word{};
    std::array<std::uint8_t, kFieldCut> text{};

    auto readString = [&]() -> bool {
        if (position + 4 > end || !source.ReadExact(position, word))
            return false;
        const std::uint32_t length = bytes::Le32(word.data());
        // The cut covers name and value together, while position moves by the full length: a
        // string of 1000 bytes has 250 matched and 1004 skipped. If the cut splits a UTF-8
        // sequence, DecodeVorbisUtf8 drops the partial character.
        const std::size_t cut = std::min<std::size_t>(length, kFieldCut);
        std::size_t got = source.ReadAt(position + 4, std::span(text.data(), cut));
        comments.Match(std::string_view(reinterpret_cast<const char*>(text.data()), got));
        position += 4 + std::uint64_t(length);
        return true;
    };

    // The vendor string precedes the count and must be passed to reach it.
    if (!readString())
        return;
    if (position + 4 > end || !source.ReadExact(position, word))
        return;
    position += 4;
    // As a signed number, a count with the top bit set is negative and the loop does not run.
    const auto count = static_cast<std::int32_t>(bytes::Le32(word.data()));
    for (std::int32_t i = 0; i < count; ++i)
        if (!readString())
            return;
}

void OggVorbisTagReader::FindLastPage(ByteSource& source) {
    Samples = 0;
    const std::int64_t nearest = FileSize - kLastPageNearest;
    if (nearest < 0)
        return;
    // For a file of 100000 bytes the candidates run from 99990 down to 87940, and the buffer of
    // 12060 bytes ends exactly at the end of the file.
    const std::int64_t farthest = std::max<std::int64_t>(0, FileSize - kLastPageFarthest);
    // Bytes of every candidate position with its 4-byte pattern; a hit's
    // granule position (bytes 6 to 9 of its header) lies inside the file.
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(nearest - farthest + 10));
    source.ReadAt(farthest, tail);
    // Going backwards makes the page nearest the end win.
    for (std::int64_t p = nearest; p >= farthest; --p) {
        const std::uint8_t* at = tail.data() + (p - farthest);
        if (std::memcmp(at, "OggS", 4) == 0) {
            // A granule position of -1, which Ogg uses for a page where no packet ends, becomes -1
            // here, and Duration then turns to the nominal rate.
            Samples = static_cast<std::int32_t>(bytes::Le32(at + 6));
            return;
        }
    }
}

double OggVorbisTagReader::Duration() const {
    if (Samples > 0)
        return SampleRate == 0 ? 0.0 : double(Samples) / SampleRate;
    // Estimate from the size without the ID3v2 tag; 1 kbps is 125 bytes a second. With two
    // channels the last factors cancel: 1000000 bytes at 128 kbps give 62.5 seconds.
    if (NominalKbps > 0 && Channels > 0)
        return double(FileSize - ID3v2Size) / NominalKbps / Channels / 125 * 2;
    return 0.0;
}

// The average over the whole file rather than the nominal rate: 1000000 bytes in 50 seconds give
// 160 kbps. The test for 0 keeps the division defined.
std::uint16_t OggVorbisTagReader::BitRate() const {
    double duration = Duration();
    if (duration <= 0)
        return 0;
    return LowBits16(RoundHalfEven(double(FileSize - ID3v2Size) / duration / 125));
}

bool OggVorbisTagReader::Valid() const {
    return (Channels == 1 || Channels == 2) && SampleRate > 0 && Duration() > 0.1 && BitRate() > 0;
}

} // namespace quib
