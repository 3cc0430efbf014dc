#pragma once

#include <array>
#include <cstdint>

namespace quib::asf {

using TGuid = std::array<std::uint8_t, 16>;

constexpr std::uint8_t HexDigit(char c) {
    return static_cast<std::uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
}

constexpr std::uint8_t HexByte(const char* text, int at) {
    return static_cast<std::uint8_t>(HexDigit(text[at]) << 4 | HexDigit(text[at + 1]));
}

// A GUID in its written form, as stored in the file: the first three groups
// little-endian, the last two in written order.
constexpr TGuid GuidFromText(const char (&text)[37]) {
    constexpr int kOffsets[16] = {6, 4, 2, 0, 11, 9, 16, 14, 19, 21, 24, 26, 28, 30, 32, 34};
    TGuid guid{};
    for (int i = 0; i < 16; ++i)
        guid[i] = HexByte(text, kOffsets[i]);
    return guid;
}

constexpr TGuid kHeaderObject = GuidFromText("75B22630-668E-11CF-A6D9-00AA0062CE6C");
constexpr TGuid kFileProperties = GuidFromText("8CABDCA1-A947-11CF-8EE4-00C00C205365");
constexpr TGuid kStreamProperties = GuidFromText("B7DC0791-A9B7-11CF-8EE6-00C00C205365");
constexpr TGuid kContentDescription = GuidFromText("75B22633-668E-11CF-A6D9-00AA0062CE6C");
constexpr TGuid kExtendedContentDescription = GuidFromText("D2D0A440-E307-11D2-97F0-00A0C95EA850");
constexpr TGuid kHeaderExtension = GuidFromText("5FBF03B5-A92E-11CF-8EE3-00C00C205365");
constexpr TGuid kMetadata = GuidFromText("C5F8CBEA-5BAF-4877-8467-AA8C44FA4CCA");
constexpr TGuid kMetadataLibrary = GuidFromText("44231C94-9498-49D1-A141-1D134E457054");

static_assert(kHeaderObject[0] == 0x30 && kHeaderObject[3] == 0x75 && kHeaderObject[4] == 0x8E &&
              kHeaderObject[8] == 0xA6 && kHeaderObject[15] == 0x6C);

// Every object starts with its GUID and its 64-bit size.
constexpr std::uint64_t kObjectHeaderSize = 24;

} // namespace quib::asf
