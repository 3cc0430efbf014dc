#pragma once

#include <algorithm>
#include <string_view>

// UTF-8 byte sequences as the program's texts hold them.
namespace bytes {

// True for a byte that continues a sequence rather than starting one.
inline bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Code points of a UTF-8 text (bytes that do not start a sequence are not counted).
inline int CountCodePoints(std::string_view utf8) {
    return static_cast<int>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return !IsUtf8Continuation(c); }));
}

} // namespace bytes
