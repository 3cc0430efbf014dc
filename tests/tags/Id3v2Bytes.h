#pragma once

#include "tests/tags/Bytes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quibtest {

// Builds ID3v2 tags of major version 2, 3 or 4 from frames.
class Id3v2Bytes {
public:
    explicit Id3v2Bytes(int version)
        : version_(version) {}

    // A frame of id (three letters for version 2, four otherwise), body and
    // (from version 3 on) frame flags.
    Id3v2Bytes& Frame(std::string_view id, const std::vector<std::uint8_t>& body,
                      std::uint16_t flags = 0) {
        frames_.Text(id);
        if (version_ == 2) {
            BigEndian(body.size(), 3, 8);
        } else {
            BigEndian(body.size(), 4, version_ == 4 ? 7 : 8);
            frames_.U8(std::uint8_t(flags >> 8)).U8(std::uint8_t(flags & 0xFF));
        }
        frames_.Append(body);
        return *this;
    }
    // Bytes between the header and the frames: an extended header, with
    // header flag 0x40.
    Id3v2Bytes& Extended(const std::vector<std::uint8_t>& bytes) {
        flags_ |= 0x40;
        Bytes rest = frames_;
        frames_ = Bytes().Append(bytes).Append(rest);
        return *this;
    }
    // The whole tag unsynchronised (header flag 0x80): each 0xFF is followed
    // by an inserted 0x00.
    Id3v2Bytes& Unsynchronised() {
        flags_ |= 0x80;
        Bytes out;
        for (std::uint8_t b : frames_.Data()) {
            out.U8(b);
            if (b == 0xFF)
                out.U8(0);
        }
        frames_ = out;
        return *this;
    }
    // A text frame: the encoding byte, then the bytes of the text as given.
    Id3v2Bytes& Text(std::string_view id, std::uint8_t encoding,
                     const std::vector<std::uint8_t>& text) {
        std::vector<std::uint8_t> body{encoding};
        body.insert(body.end(), text.begin(), text.end());
        return Frame(id, body);
    }

    Bytes Tag() const {
        Bytes tag;
        tag.Text("ID3").U8(std::uint8_t(version_)).U8(0).U8(flags_);
        const std::size_t size = frames_.Size();
        for (int shift : {21, 14, 7, 0})
            tag.U8(std::uint8_t((size >> shift) & 0x7F));
        return tag.Append(frames_);
    }

private:
    void BigEndian(std::size_t value, int bytes, int bitsPerByte) {
        for (int i = bytes - 1; i >= 0; --i)
            frames_.U8(std::uint8_t((value >> (i * bitsPerByte)) & ((1u << bitsPerByte) - 1)));
    }

    int version_;
    std::uint8_t flags_ = 0;
    Bytes frames_;
};

inline std::vector<std::uint8_t> Utf16Le(std::u16string_view text, bool bom) {
    Bytes bytes;
    if (bom)
        bytes.U8(0xFF).U8(0xFE);
    bytes.Wide(text);
    return bytes.Data();
}

inline std::vector<std::uint8_t> Utf16Be(std::u16string_view text, bool bom) {
    Bytes bytes;
    if (bom)
        bytes.U8(0xFE).U8(0xFF);
    for (char16_t c : text)
        bytes.U8(std::uint8_t(c >> 8)).U8(std::uint8_t(c & 0xFF));
    return bytes.Data();
}

inline std::vector<std::uint8_t> Raw(std::string_view text) {
    return {text.begin(), text.end()};
}

} // namespace quibtest
