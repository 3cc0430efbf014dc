/*
 * Reads the last 128 bytes of a source and, when they carry the marker, cuts the title and artist
 * out at fixed offsets and decodes them to UTF-8.
 */
#include "tags/Id3v1TagReader.h"

#include "tags/TagFile.h"
#include "tags/TextCodec.h"

#include <array>
#include <cstring>

namespace quib {

namespace {

constexpr std::size_t kTagSize = 128;
constexpr std::size_t kTitleOffset = 3;
constexpr std::size_t kArtistOffset = 33;
constexpr std::size_t kFieldSize = 30;

std::string Field(const std::array<std::uint8_t, kTagSize>& block, std::size_t offset) {
    // A field that fills all 30 bytes has no terminator, so the view takes the full width and
    // trimming removes the padding.
    std::string_view raw(reinterpret_cast<const char*>(block.data()) + offset, kFieldSize);
    return Cp1251ToUtf8(TrimTrailingControl(raw));
}

} // namespace

void Id3v1TagReader::Reset() {
    Exists = false;
    Title.clear();
    Artist.clear();
}

bool Id3v1TagReader::ReadFromFile(const std::string& fileName) {
    return ReadTagFile(*this, fileName).value_or(false);
}

bool Id3v1TagReader::ReadFrom(ByteSource& source) {
    Reset();
    std::array<std::uint8_t, kTagSize> block{};
    // The size is tested first because the unsigned subtraction would wrap on a shorter source.
    if (source.Size() < kTagSize || !source.ReadExact(source.Size() - kTagSize, block))
        return false;
    // A missing tag is still a successful read; Exists, left false by Reset, tells the two apart.
    if (std::memcmp(block.data(), "TAG", 3) != 0)
        return true;
    Exists = true;
    Title = Field(block, kTitleOffset);
    Artist = Field(block, kArtistOffset);
    return true;
}

} // namespace quib
