#pragma once

#include "tags/ByteSource.h"

#include <string>

namespace quib {

// The ID3v1 tag: a 128-byte block at the very end of an MP3 file that begins
// with "TAG". Only the marker, the title and the artist are read.
class Id3v1TagReader {
public:
    Id3v1TagReader() { Reset(); }

    // True when the last 128 bytes could be read, tag or no tag; false when
    // the file cannot be opened or is shorter than 128 bytes.
    bool ReadFromFile(const std::string& fileName);
    bool ReadFrom(ByteSource& source);

    void Reset();

    bool Exists;
    // Decoded from Windows-1251; trailing bytes of value 0x20 or below removed.
    std::string Title;
    std::string Artist;
};

} // namespace quib
