#pragma once

#include "tags/ByteSource.h"

#include <cstdint>
#include <string>

namespace quib {

// Reads an Ogg Vorbis file's identification and comment headers and its last
// page without walking the stream packet by packet: the identification header
// is assumed to fill the first page and the comment header to start the second.
class OggVorbisTagReader {
public:
    OggVorbisTagReader() { Reset(); }

    // True when the file starts (after an optional ID3v2 tag) with an Ogg page
    // whose first packet is a Vorbis identification header; the properties are
    // set only then. Throws std::runtime_error when the file cannot be opened.
    bool ReadFromFile(const std::string& fileName);
    bool ReadFrom(ByteSource& source);

    void Reset();

    double Duration() const;
    std::uint16_t BitRate() const;
    bool Valid() const;

    std::int64_t FileSize;
    std::int64_t ID3v2Size;
    std::uint8_t Channels;
    std::uint16_t SampleRate;
    std::uint16_t NominalKbps;
    std::int32_t Samples;
    std::string Title;
    std::string Artist;

private:
    struct Comments;
    void ReadComments(ByteSource& source, std::uint64_t position, Comments& comments);
    void FindLastPage(ByteSource& source);
};

} // namespace quib
