#pragma once

#include "platform/audio/ByteInput.h"

#include <cstdint>
#include <vector>

namespace quibaudio {

// The first bytes of a medium, read once for the decoders that recognise
// their formats by them.
struct MediaHead {
    uint64_t size = 0;          // of the whole medium; 0 when unknown
    uint64_t id3v2Bytes = 0;    // ID3v2 tags at the start, left out of `bytes`
    std::vector<uint8_t> bytes; // up to 64 KiB after that tag
    bool id3v1 = false;         // the medium ends in an ID3v1 tag
};

MediaHead ReadMediaHead(ByteInput& input);

enum class HeadFormat {
    Mpeg, // MPEG audio frames: two headers in a row that agree
    Wave, // RIFF or RF64 WAVE
    Flac, // a native FLAC stream
    Other
};

HeadFormat SniffHeadFormat(const MediaHead& head);

// Reads `size` bytes at `offset` whole, across short reads; false on an error
// or the end before that.
bool ReadFully(ByteInput& input, uint64_t offset, void* into, size_t size);

} // namespace quibaudio
