/*
 * Pulls the title and artist out of an ID3v2 tag of version 2.2, 2.3 or 2.4 at the start of a
 * source. ReadFrom loads the tag into memory, steps over an extended header and walks the frames.
 * A wanted frame passes through FrameBody, which applies its flags, and then FrameText, which
 * decodes it to UTF-8. A frame size that does not fit ends the walk, and what was found so far is
 * kept.
 */
#include "tags/Id3v2Texts.h"

#include "tags/TextCodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace quib {

namespace {

using TBytes = std::vector<std::uint8_t>;

constexpr std::size_t kHeaderSize = 10;
// Text frames sit before the pictures; a tag is walked this far at most.
constexpr std::size_t kMaxTagRead = 1 << 20;
// Titles and artists are short; a longer frame is read this far.
constexpr std::size_t kMaxTextBytes = 4096;

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (std::uint8_t b : bytes)
        value = value << 8 | b;
    return value;
}

// Each byte carries seven bits, its top bit being ignored: 00 00 02 01 is 2 * 128 + 1 = 257.
std::uint32_t SyncSafe(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (std::uint8_t b : bytes)
        value = value << 7 | (b & 0x7F);
    return value;
}

// Undoes unsynchronisation: every 0xFF 0x00 pair stands for 0xFF.
TBytes Resynchronised(std::span<const std::uint8_t> bytes) {
    TBytes out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out.push_back(bytes[i]);
        // Only one zero is dropped per 0xFF, so FF 00 00 becomes FF 00.
        if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0x00)
            ++i;
    }
    return out;
}

std::string Latin1ToUtf8(std::span<const std::uint8_t> bytes) {
    // Latin-1 codes equal the first 256 Unicode code points, so widening each byte is the whole
    // conversion.
    std::u16string text(bytes.begin(), bytes.end());
    return Utf16ToUtf8(text);
}

// The position set (0 = even bytes) whose values vary less holds the high
// bytes; with no difference, little-endian, as the writers of such tags ran
// on little-endian machines.
bool LooksBigEndian(std::span<const std::uint8_t> bytes) {
    std::array<std::set<std::uint8_t>, 2> values;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        values[0].insert(bytes[i]);
        values[1].insert(bytes[i + 1]);
    }
    // The bytes 41 00 42 00 give two values at even places and one at odd places, so the text is
    // taken as little-endian.
    return values[0].size() < values[1].size();
}

std::string Utf16Text(std::span<const std::uint8_t> bytes, bool bomExpected) {
    // Stays true for encoding 2, which is big-endian by definition and carries no byte order mark.
    bool bigEndian = true;
    if (bomExpected) {
        if (bytes.size() >= 2 &&
            ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
            bigEndian = bytes[0] == 0xFE;
            bytes = bytes.subspan(2);
        } else {
            bigEndian = LooksBigEndian(bytes);
        }
    }
    std::u16string text;
    // Stepping by whole pairs leaves out an odd byte at the end.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = bigEndian ? char16_t(bytes[i] << 8 | bytes[i + 1])
                                     : char16_t(bytes[i + 1] << 8 | bytes[i]);
        if (c == 0)
            break;
        text.push_back(c);
    }
    return Utf16ToUtf8(text);
}

// The first string of a text frame's body: its encoding byte, then the text.
std::string FrameText(std::span<const std::uint8_t> body) {
    if (body.empty())
        return {};
    const std::uint8_t encoding = body[0];
    auto text = body.subspan(1, std::min(body.size() - 1, kMaxTextBytes));
    std::string result;
    if (encoding == 1 || encoding == 2) {
        result = Utf16Text(text, encoding == 1);
    } else {
        // The one-byte encodings and UTF-8 end at the first zero byte. UTF-16 must not be cut this
        // way, as half of a plain Latin character is a zero byte.
        text = text.first(std::find(text.begin(), text.end(), 0) - text.begin());
        // An unknown encoding or invalid UTF-8 leaves the result empty, so ReadFrom goes on to a
        // later frame with the same id.
        if (encoding == 0)
            result = Latin1ToUtf8(text);
        else if (encoding == 3 &&
                 IsValidUtf8({reinterpret_cast<const char*>(text.data()), text.size()}))
            result.assign(text.begin(), text.end());
    }
    return std::string(TrimControl(result));
}

struct FrameLayout {
    std::size_t idSize;
    std::size_t headerSize;
};

// The body of a frame as stored, with the flags of version 2.3 and 2.4
// applied; nothing for compressed or encrypted frames.
std::optional<TBytes> FrameBody(int version, std::uint16_t flags,
                                std::span<const std::uint8_t> raw) {
    const bool v4 = version == 4;
    const bool compressed = v4 ? flags & 0x0008 : flags & 0x0080;
    const bool encrypted = v4 ? flags & 0x0004 : flags & 0x0040;
    if (compressed || encrypted)
        return std::nullopt;
    // Extra fields stand before the text: one byte for the grouping flag and, in version 2.4, four
    // for the data length flag. With both set, 5 bytes are skipped.
    std::size_t skip = (v4 ? flags & 0x0040 : flags & 0x0020) ? 1 : 0;
    if (v4 && (flags & 0x0001))
        skip += 4;
    if (skip > raw.size())
        return std::nullopt;
    raw = raw.subspan(skip);
    // Version 2.4 marks unsynchronisation frame by frame; for older versions ReadFrom has already
    // undone it over the whole tag.
    if (v4 && (flags & 0x0002))
        return Resynchronised(raw);
    return TBytes(raw.begin(), raw.end());
}

} // namespace

bool Id3v2Texts::ReadFrom(ByteSource& source) {
    Title.clear();
    Artist.clear();
    std::array<std::uint8_t, kHeaderSize> header{};
    if (!source.ReadExact(0, header) || std::memcmp(header.data(), "ID3", 3) != 0)
        return false;
    const int version = header[3];
    const std::uint8_t flags = header[5];
    // In version 2.2 the bit 0x40 means a compressed tag, while later versions use it for the
    // extended header.
    if (version < 2 || version > 4 || (version == 2 && (flags & 0x40)))
        return false;
    const std::size_t declared = SyncSafe(std::span(header).subspan(6, 4));
    // The header was read in full, so the source has at least kHeaderSize bytes and the
    // subtraction cannot wrap.
    TBytes tag(std::min<std::uint64_t>({declared, kMaxTagRead, source.Size() - kHeaderSize}));
    source.ReadAt(kHeaderSize, tag);
    // Has to come before any position is worked out, because dropping bytes moves all that
    // follows.
    if ((flags & 0x80) && version < 4)
        tag = Resynchronised(tag);

    std::size_t pos = 0;
    if (version > 2 && (flags & 0x40) && tag.size() >= 4) {
        const auto size = std::span(tag).first(4);
        // The size in version 2.3 leaves out its own four bytes, the one in 2.4 includes them: a
        // stored 6 puts the first frame at 10 or at 6.
        pos = version == 3 ? std::size_t(BigEndian(size)) + 4 : std::size_t(SyncSafe(size));
    }
    const FrameLayout layout = version == 2 ? FrameLayout{3, 6} : FrameLayout{4, 10};
    // pos may already lie past the end after a false extended header size, so it is compared
    // before the subtraction. A zero byte in place of an id is padding and ends the frames.
    while (pos < tag.size() && tag.size() - pos >= layout.headerSize && tag[pos] != 0) {
        const auto frame = std::span(tag).subspan(pos);
        const std::string id(frame.begin(), frame.begin() + std::ptrdiff_t(layout.idSize));
        const std::size_t size = version == 2   ? BigEndian(frame.subspan(3, 3))
                                 : version == 3 ? BigEndian(frame.subspan(4, 4))
                                                : SyncSafe(frame.subspan(4, 4));
        const std::uint16_t frameFlags =
            version == 2 ? 0 : std::uint16_t(BigEndian(frame.subspan(8, 2)));
        // With a size beyond the tag, neither this body nor the start of the next frame can be
        // trusted.
        if (size > frame.size() - layout.headerSize)
            break;
        std::string* field = id == "TIT2" || id == "TT2"   ? &Title
                             : id == "TPE1" || id == "TP1" ? &Artist
                                                           : nullptr;
        // The first frame that yields text wins; later ones count only while the field is still
        // empty.
        if (field && field->empty())
            if (auto body = FrameBody(version, frameFlags, frame.subspan(layout.headerSize, size)))
                *field = FrameText(*body);
        pos += layout.headerSize + size;
    }
    // True means that a tag was found, even when both texts are empty.
    return true;
}

} // namespace quib
