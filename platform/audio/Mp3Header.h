#pragma once

#include "platform/audio/MediaFacts.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quibaudio {

// The MPEG audio decoder's own delay: its output lags the encoder's input by
// this many frames, in every MP3 decoder.
inline constexpr uint32_t kMp3DecoderDelay = 529;

struct Mp3FrameHeader {
    int layer = 0;      // 1, 2 or 3
    bool mpeg1 = false; // MPEG-1, otherwise MPEG-2 or 2.5
    int bitrateKbps = 0;
    int sampleRate = 0;
    int channels = 0;
    uint32_t frameBytes = 0;
    uint32_t samplesPerFrame = 0;
};

// What the first frame's Xing/Info (with an optional LAME extension) or VBRI
// header says.
struct Mp3InfoHeader {
    uint32_t frames = 0;  // audio frames after the info frame; 0 if not given
    bool hasLame = false; // encoder delay and padding known
    uint32_t encoderDelay = 0;
    uint32_t encoderPadding = 0;
};

// The first frame of an MPEG audio stream: where it starts and its header.
struct Mp3FirstFrame {
    size_t offset = 0;
    Mp3FrameHeader header;
};

// Parses the 4-byte frame header at the start of `bytes`.
std::optional<Mp3FrameHeader> ParseMp3FrameHeader(std::span<const uint8_t> bytes);

// Size of an ID3v2 tag at the start of `bytes` (0 when there is none).
size_t Id3v2TagSize(std::span<const uint8_t> bytes);

// Looks for an info header in the frame at the start of `frame`.
std::optional<Mp3InfoHeader> ParseMp3InfoHeader(std::span<const uint8_t> frame,
                                                const Mp3FrameHeader& header);

// Decoded frames of a stream without an info header, from its size: constant
// bit rate frames times samples per frame, less the decoder delay.
uint64_t Mp3CbrLengthFrames(uint64_t audioBytes, const Mp3FrameHeader& header);

// The first frame in `head` (a file's first bytes) after an ID3v2 tag: the
// first header that the next frame's header confirms, or whose next frame lies
// beyond `head`.
std::optional<Mp3FirstFrame> FindMp3FirstFrame(std::span<const uint8_t> head);

// Whether two headers belong to one stream: same version, layer, rate and mode.
bool SameMp3Stream(const Mp3FrameHeader& a, const Mp3FrameHeader& b);

// Length and trims of an MP3 file from its first frame's headers, into `facts`
// (leadingTrim, lengthFrames, lengthExact, info.padding): `head` is the file's
// first bytes, `size` its size, `id3v1` whether it ends in an ID3v1 tag.
// Returns the first frame, if one was found.
std::optional<Mp3FirstFrame> ReadMp3Facts(std::span<const uint8_t> head, uint64_t size, bool id3v1,
                                          MediaFacts& facts);

} // namespace quibaudio
