#pragma once

#include "tags/ByteSource.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quib {

// The descriptive fields of a file's own tags. Texts are UTF-8 with leading
// and trailing bytes of value 0x20 or below removed; "" and 0 mean absent.
struct TagFields {
    std::string Title;
    std::string Artist;
    std::string Album;
    std::string Genre;
    std::string Comment;
    unsigned Year = 0;
    unsigned Track = 0;
    // ReplayGain: gains in dB, peaks as a fraction of full scale (1.0).
    std::optional<double> TrackGain;
    std::optional<double> TrackPeak;
    std::optional<double> AlbumGain;
    std::optional<double> AlbumPeak;
};

// Reads tags through TagLib: ID3v2.2-2.4, ID3v1 (taken as Windows-1251, as
// the player's own ID3v1 reader does), APEv2, Vorbis comments (Ogg Vorbis,
// Opus, Speex, FLAC), MP4 atoms, ASF, WavPack, Musepack, TrueAudio and the
// INFO and ID3 chunks of WAV and AIFF. The kind is chosen by the extension
// (any letter case), else by the contents. Embedded pictures are not read.
// Any thread may read; each reader object belongs to one thread at a time.
class TagLibReader {
public:
    // False when the file cannot be opened or TagLib does not know its kind
    // or finds it damaged; Fields is set only when true.
    bool ReadFromFile(const std::string& fileName);
    // The same over bytes in memory; name only lends its extension.
    bool ReadFromMemory(std::span<const std::uint8_t> bytes, const std::string& name);
    // The same through a source opened elsewhere (a file being measured), read
    // from wherever it stands; name only lends its extension.
    bool ReadFrom(ByteSource& source, const std::string& name);

    TagFields Fields;
};

} // namespace quib
