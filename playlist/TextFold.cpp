/*
 * Folds text for searching and builds keys for sorting. Both walk UTF-8 one code point at a time
 * and lower its case with the same function; folding then writes UTF-8 again, while the collation
 * key stores numbers. Broken bytes travel as values above the Unicode range, so they survive the
 * trip unchanged.
 */
#include "playlist/TextFold.h"

namespace quib {

namespace {

// The next code point of valid UTF-8, or the byte itself (as a value above U+10FFFF's
// range would be ambiguous, broken bytes come back as 0x110000 + byte).
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    auto continuation = [&](std::size_t k) {
        return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    };
    auto cont = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]) & 0x3F; };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // Lead bytes C0 and C1 are refused because they could only encode ASCII in two bytes. For D0
    // 90 the result is 0x10 << 6 | 0x10 = 0x410.
    if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2 && continuation(1)) {
        const char32_t c = ((b0 & 0x1F) << 6) | cont(1);
        i += 2;
        return c;
    }
    if ((b0 & 0xF0) == 0xE0 && continuation(1) && continuation(2)) {
        const char32_t c = ((b0 & 0x0F) << 12) | (cont(1) << 6) | cont(2);
        i += 3;
        return c;
    }
    if ((b0 & 0xF8) == 0xF0 && continuation(1) && continuation(2) && continuation(3)) {
        const char32_t c = ((b0 & 0x07) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
        i += 4;
        return c;
    }
    // Only one byte is consumed, so decoding resumes at the next one and the callers' loops always
    // advance.
    ++i;
    return 0x110000 + b0;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c >= 0x110000) {
        out.push_back(static_cast<char>(c - 0x110000));
    } else if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

char32_t LowerCase(char32_t c) {
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    // 0xD7 is the multiplication sign, which has no lower case; 0x3A2 below is unassigned.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 32;
    if (c >= 0x410 && c <= 0x42F) // А..Я
        return c + 32;
    // These lie 80 below their small letters: 0x401 + 80 = 0x451.
    if (c >= 0x400 && c <= 0x40F) // Ѐ..Џ
        return c + 80;
    return c;
}

constexpr char32_t kCyrillicE = 0x435;  // е
constexpr char32_t kCyrillicYo = 0x451; // ё

} // namespace

std::string FoldedForSearch(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = LowerCase(NextCodePoint(utf8, i));
        // Tested after lowering, so both cases of the letter become е and a query typed with
        // either finds the other.
        if (c == kCyrillicYo)
            c = kCyrillicE;
        AppendUtf8(out, c);
    }
    return out;
}

// Both parts get one element per code point, in step. Characters outside the named groups, broken
// bytes included, stay in Later and sort last.
CollationKey CollationKeyOf(std::string_view utf8) {
    enum Group : char32_t { Other = 0, Digit = 1, Latin = 2, Cyrillic = 3, Later = 4 };
    CollationKey key;
    key.primary.reserve(utf8.size());
    key.tieBreak.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t original = NextCodePoint(utf8, i);
        const char32_t lower = LowerCase(original);
        char32_t group = Later;
        char32_t weight = lower;
        if (lower >= U'0' && lower <= U'9') {
            group = Digit;
        } else if ((lower >= U'a' && lower <= U'z') || (lower >= 0xDF && lower <= 0xFF)) {
            group = Latin;
        } else if (lower >= 0x430 && lower <= 0x44F) {
            group = Cyrillic;
            // Ё sorts with Е: weights leave a gap after е.
            weight = lower <= kCyrillicE ? lower * 2 : lower * 2 + 1;
        } else if (lower == kCyrillicYo) {
            group = Cyrillic;
            weight = kCyrillicE * 2;
        } else if (lower < 0x80) {
            group = Other;
        }
        // The group sits above bit 20 and outranks the weight, which always fits below: the
        // largest, 0x1100FF for a broken byte, is under 1 << 21. Е and ё both weigh 0x86A, ж
        // 0x86D.
        key.primary.push_back((group << 21) | weight);
        // Lower case before upper, е before ё.
        key.tieBreak.push_back(original == lower ? (lower == kCyrillicYo ? 1 : 0) : 2);
    }
    return key;
}

} // namespace quib
