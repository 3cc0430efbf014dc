/*
 * Parses MPEG audio headers and tags from bytes in memory and works out a stream's length and
 * trims. ParseMp3FrameHeader is the base: FindMp3FirstFrame tries it byte by byte until the
 * following header fits too, and ReadMp3Facts starts from the frame found. A usable info header
 * then gives an exact length; without one, the first few frames are checked for a constant bit
 * rate and the length is computed from the byte count. The functions keep no state between calls.
 */
#include "platform/audio/Mp3Header.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quibaudio {

namespace {

// Kilobits per second, by layer - 1 and then by the header's 4-bit index. The zeros at both ends
// are not looked up, as the parser refuses indexes 0 and 15.
constexpr int kBitratesV1[3][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}};
constexpr int kBitratesV2[3][16] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

// Does no bounds check: the caller makes sure that four bytes lie at `at`.
uint32_t ReadBe32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 |
           uint32_t(b[at + 3]);
}

bool HasTag(std::span<const uint8_t> b, size_t at, const char* tag) {
    return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

// Bytes of side information between the header and the Xing tag (layer III).
size_t SideInfoBytes(const Mp3FrameHeader& h) {
    if (h.mpeg1)
        return h.channels == 1 ? 17 : 32;
    return h.channels == 1 ? 9 : 17;
}

std::optional<Mp3InfoHeader> ParseXing(std::span<const uint8_t> b, size_t at) {
    Mp3InfoHeader info;
    if (at + 8 > b.size())
        return std::nullopt;
    const uint32_t flags = ReadBe32(b, at + 4);
    size_t next = at + 8;
    if (flags & 0x1) {
        if (next + 4 > b.size())
            return std::nullopt;
        info.frames = ReadBe32(b, next);
        next += 4;
    }
    // Skipped fields need no bounds check because nothing is read from them; the test before the
    // LAME fields covers the final offset. With the four flags set, `next` ends 120 bytes after
    // the tag's start.
    if (flags & 0x2)
        next += 4;
    if (flags & 0x4)
        next += 100;
    if (flags & 0x8)
        next += 4;
    // The LAME extension: 9 bytes of encoder name, then revision, lowpass,
    // peak (4), two gains (2 + 2), flags, bit rate, then 12 + 12 bits of delay
    // and padding.
    const size_t delayAt = next + 21;
    if (delayAt + 3 <= b.size() &&
        (HasTag(b, next, "LAME") || HasTag(b, next, "Lavc") || HasTag(b, next, "Lavf"))) {
        const uint32_t v =
            uint32_t(b[delayAt]) << 16 | uint32_t(b[delayAt + 1]) << 8 | uint32_t(b[delayAt + 2]);
        info.hasLame = true;
        // Bytes 24 04 80 (hex) split into 0x240 and 0x480: a delay of 576 and a padding of 1152.
        info.encoderDelay = v >> 12;
        info.encoderPadding = v & 0xFFF;
    }
    return info;
}

} // namespace

std::optional<Mp3FrameHeader> ParseMp3FrameHeader(std::span<const uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || (b[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int versionBits = (b[1] >> 3) & 3; // 0 = 2.5, 1 reserved, 2 = 2, 3 = 1
    const int layerBits = (b[1] >> 1) & 3;   // 1 = III, 2 = II, 3 = I
    const int bitrateIndex = b[2] >> 4;
    const int rateIndex = (b[2] >> 2) & 3;
    // Refusing these values keeps the table lookups in range and the bit rate above 0, on which
    // the division in Mp3CbrLengthFrames relies.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
        rateIndex == 3)
        return std::nullopt;
    Mp3FrameHeader h;
    h.mpeg1 = versionBits == 3;
    h.layer = 4 - layerBits;
    h.bitrateKbps =
        h.mpeg1 ? kBitratesV1[h.layer - 1][bitrateIndex] : kBitratesV2[h.layer - 1][bitrateIndex];
    // MPEG-2 halves the MPEG-1 rate and MPEG-2.5 quarters it: 44100 becomes 22050 or 11025.
    h.sampleRate = kSampleRates[rateIndex] >> (h.mpeg1 ? 0 : versionBits == 2 ? 1 : 2);
    h.channels = (b[3] >> 6) == 3 ? 1 : 2;
    const uint32_t padding = (b[2] >> 1) & 1;
    if (h.layer == 1) {
        h.samplesPerFrame = 384;
        h.frameBytes = (12 * h.bitrateKbps * 1000 / h.sampleRate + padding) * 4;
    } else {
        h.samplesPerFrame = (h.layer == 3 && !h.mpeg1) ? 576 : 1152;
        h.frameBytes = h.samplesPerFrame / 8 * h.bitrateKbps * 1000 / h.sampleRate + padding;
    }
    return h;
}

size_t Id3v2TagSize(std::span<const uint8_t> b) {
    if (b.size() < 10 || std::memcmp(b.data(), "ID3", 3) != 0)
        return 0;
    // Size bytes carry seven bits each, so a set top bit means this is no valid tag.
    for (int i = 6; i < 10; ++i)
        if (b[i] & 0x80)
            return 0;
    // Bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, hence 267 bytes with the header, or 277 with a
    // footer as well.
    const size_t size = size_t(b[6]) << 21 | size_t(b[7]) << 14 | size_t(b[8]) << 7 | b[9];
    const bool footer = b[5] & 0x10;
    return 10 + size + (footer ? 10 : 0);
}

std::optional<Mp3InfoHeader> ParseMp3InfoHeader(std::span<const uint8_t> frame,
                                                const Mp3FrameHeader& h) {
    if (h.layer == 3) {
        // The tag's place depends on version and channels: byte 36 for MPEG-1 stereo, 21 for
        // MPEG-1 mono or MPEG-2 stereo, 13 for MPEG-2 mono.
        const size_t at = 4 + SideInfoBytes(h);
        if (HasTag(frame, at, "Xing") || HasTag(frame, at, "Info"))
            return ParseXing(frame, at);
    }
    // VBRI sits 32 bytes after the header: version, delay, quality, bytes, frames.
    constexpr size_t vbriAt = 36;
    if (HasTag(frame, vbriAt, "VBRI") && vbriAt + 18 <= frame.size()) {
        Mp3InfoHeader info;
        info.frames = ReadBe32(frame, vbriAt + 14);
        return info;
    }
    return std::nullopt;
}

uint64_t Mp3CbrLengthFrames(uint64_t audioBytes, const Mp3FrameHeader& h) {
    // Kept fractional, since padding makes real frames alternate between two sizes. At 128 kbps
    // and 44100 Hz the average is about 417.96 bytes, so 1000000 bytes round to 2393 frames, or
    // 2756736 samples before the delay is taken off.
    const double averageFrameBytes =
        double(h.samplesPerFrame) / 8.0 * h.bitrateKbps * 1000.0 / h.sampleRate;
    const uint64_t frames = uint64_t(std::llround(double(audioBytes) / averageFrameBytes));
    const uint64_t samples = frames * h.samplesPerFrame;
    return samples > kMp3DecoderDelay ? samples - kMp3DecoderDelay : 0;
}

std::optional<Mp3FirstFrame> FindMp3FirstFrame(std::span<const uint8_t> bytes) {
    for (size_t at = Id3v2TagSize(bytes); at + 4 <= bytes.size(); ++at) {
        const std::optional<Mp3FrameHeader> h = ParseMp3FrameHeader(bytes.subspan(at));
        if (!h)
            continue;
        const size_t next = at + h->frameBytes;
        // A chance sync pattern is passed over unless another header follows at its computed
        // length; near the end of the bytes it is accepted unconfirmed.
        if (next + 4 > bytes.size() || ParseMp3FrameHeader(bytes.subspan(next)))
            return Mp3FirstFrame{at, *h};
    }
    return std::nullopt;
}

bool SameMp3Stream(const Mp3FrameHeader& a, const Mp3FrameHeader& b) {
    return a.layer == b.layer && a.mpeg1 == b.mpeg1 && a.sampleRate == b.sampleRate &&
           a.channels == b.channels;
}

std::optional<Mp3FirstFrame> ReadMp3Facts(std::span<const uint8_t> bytes, uint64_t size, bool id3v1,
                                          MediaFacts& facts) {
    const std::optional<Mp3FirstFrame> found = FindMp3FirstFrame(bytes);
    // The 529 frames of delay belong to layer III's filter banks.
    facts.leadingTrim = !found || found->header.layer == 3 ? kMp3DecoderDelay : 0;
    if (!found)
        return found;
    const Mp3FrameHeader& first = found->header;
    const size_t at = found->offset;
    const std::span<const uint8_t> frame = bytes.subspan(at);
    // An info header with a frame count of 0 is treated as if there were none.
    if (auto info = ParseMp3InfoHeader(frame, first); info && info->frames > 0) {
        const uint64_t raw = uint64_t(info->frames) * first.samplesPerFrame;
        const uint64_t lead =
            info->hasLame ? info->encoderDelay + kMp3DecoderDelay : kMp3DecoderDelay;
        const uint64_t trimmed =
            info->hasLame ? info->encoderDelay + info->encoderPadding : kMp3DecoderDelay;
        // For 1000 frames of 1152 with delay 576 and padding 1152, raw is 1152000, the lead 1105
        // and the length 1150272, leaving 623 as padding. Capping the lead at raw, and the length
        // at what follows the lead, keeps these unsigned subtractions from wrapping.
        facts.leadingTrim = uint32_t(std::min<uint64_t>(lead, raw));
        facts.lengthFrames = raw > trimmed ? std::min(raw - trimmed, raw - facts.leadingTrim) : 0;
        facts.lengthExact = true;
        facts.info.padding = uint32_t(raw - facts.leadingTrim - facts.lengthFrames);
        return found;
    }
    // No info header: constant bit rate if the first frames agree.
    size_t probe = at;
    bool constant = true;
    // Looks at up to eight frames, the first included; if the bytes run out or a header fails to
    // parse, those seen so far decide.
    for (int i = 0; i < 8 && probe + 4 <= bytes.size(); ++i) {
        auto h = ParseMp3FrameHeader(bytes.subspan(probe));
        if (!h)
            break;
        constant = constant && h->bitrateKbps == first.bitrateKbps;
        probe += h->frameBytes;
    }
    if (!constant)
        return found; // left to the container's estimate
    uint64_t audio = size > at ? size - at : 0;
    if (id3v1 && audio >= 128)
        audio -= 128;
    facts.lengthFrames = Mp3CbrLengthFrames(audio, first) + kMp3DecoderDelay - facts.leadingTrim;
    return found;
}

} // namespace quibaudio
