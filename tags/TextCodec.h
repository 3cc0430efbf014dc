#pragma once

#include <string>
#include <string_view>

namespace quib {

// Text conversions of the tag readers. The program's own text is UTF-8.

// Decodes 8-bit Windows-1251 text; the one unassigned byte (0x98) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);

// Joins surrogate pairs; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The Vorbis comment decoder: bytes below 0x80 are one character; a byte of
// 0x80 or more with bit 0x20 set starts a three-byte form, one without it a
// two-byte form; four-byte forms are not recognised as such and each value is
// cut to 16 bits. Decoding stops, keeping what it has, at the first sequence
// that is cut off or has a continuation byte not of the form 10xxxxxx.
std::u16string DecodeVorbisUtf8(std::string_view bytes);

// True for text that is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Removes leading and trailing bytes (or characters) of value 0x20 or below.
std::string_view TrimControl(std::string_view text);
std::u16string_view TrimControl(std::u16string_view text);
std::string_view TrimTrailingControl(std::string_view text);

// Upper-cases ASCII letters only.
std::string AsciiUpper(std::string_view text);

} // namespace quib
