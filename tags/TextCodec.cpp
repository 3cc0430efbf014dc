/*
 * Converts tag text between Windows-1251, UTF-16 and UTF-8, and offers the trimming and
 * upper-casing that tag readers need. Both converters to UTF-8 build their output through
 * AppendUtf8. The decoders put up with damaged input, by replacing or stopping, while IsValidUtf8
 * is the strict check. The functions share no mutable state.
 */
#include "tags/TextCodec.h"

#include <array>
#include <cstdint>

namespace quib {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Code points of bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A,       0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C,       0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, kReplacement, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408,       0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE,       0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116,       0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Writes one to four bytes by the size of cp and does not check it, so callers keep surrogates
// out. U+0416 becomes 0xC0 | 0x10 and 0x80 | 0x16, that is D0 96.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsContinuation(std::uint8_t b) {
    return (b & 0xC0) == 0x80;
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

// Each byte yields one character: 0xC6 gives 0x0410 + 6 = U+0416. The reserve is a guess at two
// bytes per character; symbols that need three make the string grow.
std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        auto b = static_cast<std::uint8_t>(ch);
        if (b < 0x80)
            out += ch;
        else if (b < 0xC0)
            AppendUtf8(out, kCp1251High[b - 0x80]);
        else
            AppendUtf8(out, 0x0410 + (b - 0xC0));
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Enough for any input: a single unit takes at most three bytes, and a surrogate pair takes
    // four for two units.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // The high half carries the upper ten bits and the low half the lower ten: D83D DE00
            // gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            // The low half is already used; without this step it would be seen again as a lone
            // surrogate.
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

// Decodes up to the first sequence that is cut short or lacks a continuation byte and returns what
// came before it, so damaged text is shortened, not refused.
std::u16string DecodeVorbisUtf8(std::string_view bytes) {
    std::u16string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto b0 = static_cast<std::uint8_t>(bytes[i]);
        if (b0 < 0x80) {
            out += char16_t(b0);
            ++i;
            continue;
        }
        // Bit 0x20 of the lead byte alone chooses the length. D0 90 has it clear, so two bytes are
        // read: (0x10 << 6) | 0x10 = U+0410.
        std::size_t length = (b0 & 0x20) ? 3 : 2;
        if (i + length > bytes.size())
            break;
        auto b1 = static_cast<std::uint8_t>(bytes[i + 1]);
        if (!IsContinuation(b1))
            break;
        std::uint32_t value;
        if (length == 3) {
            auto b2 = static_cast<std::uint8_t>(bytes[i + 2]);
            if (!IsContinuation(b2))
                break;
            value = ((b0 & 0x1Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
        } else {
            value = ((b0 & 0x3Fu) << 6) | (b1 & 0x3Fu);
        }
        out += static_cast<char16_t>(value & 0xFFFF);
        i += length;
    }
    return out;
}

// Empty text is valid. A stray continuation byte matches none of the lead patterns and fails.
bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto b0 = static_cast<std::uint8_t>(bytes[i]);
        std::size_t length;
        char32_t cp;
        if (b0 < 0x80) {
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            length = 2;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4;
            cp = b0 & 0x07;
        } else {
            return false;
        }
        if (i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            auto b = static_cast<std::uint8_t>(bytes[i + k]);
            if (!IsContinuation(b))
                return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Smallest code point allowed for each length, indexed by length; it rejects overlong
        // forms. C0 80 decodes to 0, below the 0x80 that two bytes require.
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// The result is a view into the caller's bytes and must not outlive them. The cast matters where
// char is signed: bytes from 0x80 up would be negative and get trimmed as control characters.
std::string_view TrimControl(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && static_cast<std::uint8_t>(text[begin]) <= 0x20)
        ++begin;
    return TrimTrailingControl(text.substr(begin));
}

std::string_view TrimTrailingControl(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && static_cast<std::uint8_t>(text[end - 1]) <= 0x20)
        --end;
    return text.substr(0, end);
}

std::u16string_view TrimControl(std::u16string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && text[begin] <= 0x20)
        ++begin;
    std::size_t end = text.size();
    // Stopping at begin keeps the length from wrapping when the text is all blanks.
    while (end > begin && text[end - 1] <= 0x20)
        --end;
    return text.substr(begin, end - begin);
}

// Changes a to z alone, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through intact.
std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace quib
