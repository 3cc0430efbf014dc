#include "tags/WmaTagReader.h"

#include "platform/bytes/LittleEndian.h"
#include "tags/AsfGuid.h"
#include "tags/TagFile.h"
#include "tags/TextCodec.h"

#include <array>
#include <cstring>

namespace quib {

namespace {

using asf::kContentDescription;
using asf::kExtendedContentDescription;
using asf::kFileProperties;
using asf::kHeaderObject;
using asf::kObjectHeaderSize;
using asf::kStreamProperties;
using asf::TGuid;

constexpr std::size_t kStringCut = 250;

} // namespace

// The header walk over one file. Every read is checked: a short one fails the
// walk, as does a child object that claims more bytes than the file has left.
struct WmaTagReader::AsfWalk {
    explicit AsfWalk(ByteSource& source)
        : Source(source) {}

    ByteSource& Source;
    std::uint64_t Position = 0;
    bool Failed = false;

    std::int32_t MaxBitRate = 0;
    std::uint16_t Channels = 0;
    std::int32_t SampleRate = 0;
    std::int32_t ByteRate = 0;
    std::u16string TitleText;
    std::u16string AuthorText;

    bool Read(std::span<std::uint8_t> buffer) {
        if (Failed || !Source.ReadExact(Position, buffer)) {
            Failed = true;
            return false;
        }
        Position += buffer.size();
        return true;
    }

    std::uint16_t Read16() {
        std::array<std::uint8_t, 2> b{};
        Read(b);
        return bytes::Le16(b.data());
    }

    std::uint32_t Read32() {
        std::array<std::uint8_t, 4> b{};
        Read(b);
        return bytes::Le32(b.data());
    }

    // Skipping is no read: it may pass the end of the file, and only a read
    // made from there fails the walk.
    void Skip(std::uint64_t count) { Position += count; }

    // At most 250 characters of a string of byteLength bytes; the rest is skipped.
    std::u16string ReadString(std::uint16_t byteLength) {
        const std::size_t count = std::min<std::size_t>(byteLength / 2, kStringCut);
        std::array<std::uint8_t, kStringCut * 2> raw{};
        std::u16string text;
        if (!Read(std::span(raw.data(), count * 2)))
            return text;
        text.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            text[i] = static_cast<char16_t>(bytes::Le16(raw.data() + 2 * i));
        Skip(byteLength - 2 * count);
        return text;
    }

    void Run();
    void FileProperties(std::uint64_t start);
    void StreamProperties(std::uint64_t start);
    void ContentDescription(std::uint64_t start);
    void ExtendedContentDescription(std::uint64_t start);
    void Descriptor();

    bool Plausible() const {
        return MaxBitRate > 0 && MaxBitRate < 320000 && (Channels == 1 || Channels == 2) &&
               SampleRate >= 8000 && SampleRate <= 96000 && ByteRate > 0 && ByteRate < 40000;
    }
};

void WmaTagReader::AsfWalk::Run() {
    TGuid guid{};
    if (!Read(guid) || guid != kHeaderObject)
        return;
    Skip(8);
    const auto count = static_cast<std::int32_t>(Read32());
    Skip(2);
    // Each child takes at least 24 bytes of the file, so the walk ends within
    // FileSize / 24 steps whatever the count says.
    for (std::int32_t i = 0; i < count && !Failed; ++i) {
        const std::uint64_t start = Position;
        if (!Read(guid))
            return;
        std::array<std::uint8_t, 8> sizeBytes{};
        if (!Read(sizeBytes))
            return;
        const std::uint64_t size = bytes::Le32(sizeBytes.data());
        // A child smaller than its own header cannot be stepped over: the
        // walk stops there and keeps what it found so far.
        if (size < kObjectHeaderSize)
            return;
        if (size > Source.Size() - start) {
            Failed = true;
            return;
        }
        if (guid == kFileProperties)
            FileProperties(start);
        else if (guid == kStreamProperties)
            StreamProperties(start);
        else if (guid == kContentDescription)
            ContentDescription(start);
        else if (guid == kExtendedContentDescription)
            ExtendedContentDescription(start);
        Position = start + size;
    }
}

void WmaTagReader::AsfWalk::FileProperties(std::uint64_t start) {
    Position = start + 100;
    MaxBitRate = static_cast<std::int32_t>(Read32());
}

void WmaTagReader::AsfWalk::StreamProperties(std::uint64_t start) {
    Position = start + 80;
    Channels = Read16();
    SampleRate = static_cast<std::int32_t>(Read32());
    ByteRate = static_cast<std::int32_t>(Read32());
}

// Title, author, rights notice, description and rating, in that order; all
// five are read, so one that runs past the end of the file fails the walk.
void WmaTagReader::AsfWalk::ContentDescription(std::uint64_t start) {
    Position = start + kObjectHeaderSize;
    std::array<std::uint16_t, 5> lengths{};
    for (auto& length : lengths)
        length = Read16();
    std::u16string* const targets[5] = {&TitleText, &AuthorText, nullptr, nullptr, nullptr};
    for (std::size_t i = 0; i < lengths.size() && !Failed; ++i) {
        if (lengths[i] == 0)
            continue;
        std::u16string text = ReadString(lengths[i]);
        if (!Failed && targets[i])
            *targets[i] = std::move(text);
    }
}

void WmaTagReader::AsfWalk::ExtendedContentDescription(std::uint64_t start) {
    Position = start + kObjectHeaderSize;
    const std::uint16_t count = Read16();
    for (std::uint16_t i = 0; i < count && !Failed; ++i)
        Descriptor();
}

void WmaTagReader::AsfWalk::Descriptor() {
    const std::u16string name = ReadString(Read16());
    const std::uint16_t type = Read16();
    const std::uint16_t length = Read16();
    if (Failed)
        return;
    if (type != 0) {
        Skip(length);
        return;
    }
    std::u16string value = ReadString(length);
    if (Failed)
        return;
    const std::string key = AsciiUpper(Utf16ToUtf8(TrimControl(std::u16string_view(name))));
    if (key == "WM/TITLE")
        TitleText = std::move(value);
    else if (key == "WM/AUTHOR")
        AuthorText = std::move(value);
}

void WmaTagReader::Reset() {
    Valid = false;
    Title.clear();
    Artist.clear();
}

bool WmaTagReader::ReadFromFile(const std::string& fileName) {
    return ReadTagFile(*this, fileName).value_or(false);
}

bool WmaTagReader::ReadFrom(ByteSource& source) {
    Reset();
    AsfWalk walk(source);
    walk.Run();
    if (walk.Failed)
        return false;
    if (walk.Plausible()) {
        Valid = true;
        Title = TrimControl(std::u16string_view(walk.TitleText));
        Artist = TrimControl(std::u16string_view(walk.AuthorText));
    }
    return true;
}

} // namespace quib
