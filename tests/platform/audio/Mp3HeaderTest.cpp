/*
 * Checks the MPEG audio header parsers against hand-built bytes: the four-byte frame header, the
 * Info/Xing frame with its LAME part, the ID3v2 tag size and the length estimate for a constant
 * bit rate. InfoFrame builds the synthetic first frame that the info header tests then alter or
 * cut.
 */
#include "platform/audio/Mp3Header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace quibaudio;

// MPEG-1 layer III, 128 kbit/s, 44 100 Hz, joint stereo, no padding.
const uint8_t kHeader[4] = {0xFF, 0xFB, 0x90, 0x64};

// Builds a silent frame around an info header. `tag` must have four characters; `delay` and
// `padding` have to fit in 12 bits each, as they share three bytes.
std::vector<uint8_t> InfoFrame(const char* tag, bool lame, uint32_t delay, uint32_t padding) {
    // 144 * 128000 / 44100 is 417.96, cut to 417 bytes without padding.
    std::vector<uint8_t> f(417, 0);
    std::memcpy(f.data(), kHeader, 4);
    // The tag follows the 4 header bytes and the 32 bytes of side information of MPEG-1 stereo, so
    // it starts at 36.
    size_t at = 4 + 32;
    std::memcpy(&f[at], tag, 4);
    f[at + 7] = 0x0F; // frames, bytes, TOC, quality
    f[at + 11] = 78;  // frames
    // Skips tag and flags, frame count, byte count, table and quality: 120 bytes, which puts the
    // LAME part at 156.
    at += 8 + 4 + 4 + 100 + 4;
    if (lame) {
        std::memcpy(&f[at], "LAME3.100", 9);
        // 576 and 1080 are 0x240 and 0x438, packed as 0x240438 and stored as the bytes 24 04 38.
        const uint32_t v = delay << 12 | padding;
        f[at + 21] = uint8_t(v >> 16);
        f[at + 22] = uint8_t(v >> 8);
        f[at + 23] = uint8_t(v);
    }
    return f;
}

TEST(Mp3Header, FrameHeaderFields) {
    auto h = ParseMp3FrameHeader(kHeader);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->layer, 3);
    EXPECT_EQ(h->bitrateKbps, 128);
    EXPECT_EQ(h->sampleRate, 44100);
    EXPECT_EQ(h->channels, 2);
    EXPECT_EQ(h->frameBytes, 417u);
    EXPECT_EQ(h->samplesPerFrame, 1152u);
    const uint8_t bad[][4] = {{0xFF, 0xFB, 0xF0, 0x64},  // bit rate index 15
                              {0xFF, 0xFB, 0x9C, 0x64},  // sample rate index 3
                              {0xFF, 0xEB, 0x90, 0x64},  // reserved version
                              {0x49, 0x44, 0x33, 0x04}}; // "ID3"
    for (const auto& b : bad)
        EXPECT_FALSE(ParseMp3FrameHeader(b));
}

TEST(Mp3Header, InfoHeaderGivesFramesDelayAndPadding) {
    const auto lame = InfoFrame("Info", true, 576, 1080);
    auto info = ParseMp3InfoHeader(lame, *ParseMp3FrameHeader(lame));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frames, 78u);
    EXPECT_TRUE(info->hasLame);
    EXPECT_EQ(info->encoderDelay, 576u);
    EXPECT_EQ(info->encoderPadding, 1080u);

    const auto xing = InfoFrame("Xing", false, 0, 0);
    info = ParseMp3InfoHeader(xing, *ParseMp3FrameHeader(xing));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frames, 78u);
    EXPECT_FALSE(info->hasLame);

    auto plain = InfoFrame("Xing", false, 0, 0);
    // Wipes the tag at offset 36, leaving a valid frame with no info header.
    std::memset(&plain[36], 0, 4);
    EXPECT_FALSE(ParseMp3InfoHeader(plain, *ParseMp3FrameHeader(plain)));

    // 48 bytes end right after the frame count (bytes 44 to 47), so the count is still there but
    // the LAME part is not.
    const std::vector<uint8_t> cut(lame.begin(), lame.begin() + 48);
    info = ParseMp3InfoHeader(cut, *ParseMp3FrameHeader(cut));
    ASSERT_TRUE(info) << "a cut frame gives what it holds";
    EXPECT_FALSE(info->hasLame);
}

TEST(Mp3Header, Id3v2SizeAndConstantBitRateLength) {
    // Tag sizes hold seven bits a byte: 2 * 128 + 1 is 257, and the tag's own ten-byte header is
    // added. The second tag has a byte with its top bit set, which such a size cannot contain.
    const uint8_t tag[10] = {'I', 'D', '3', 4, 0, 0, 0, 0, 0x02, 0x01};
    EXPECT_EQ(Id3v2TagSize(tag), 10u + 257u);
    const uint8_t badSize[10] = {'I', 'D', '3', 4, 0, 0, 0x80, 0, 0, 0};
    EXPECT_EQ(Id3v2TagSize(badSize), 0u);
    EXPECT_EQ(Id3v2TagSize(kHeader), 0u);
    // 32601 bytes hold 78 whole frames. 100 bytes hold none, and the result has to be 0 there,
    // since subtracting the decoder delay from zero would wrap.
    const auto h = *ParseMp3FrameHeader(kHeader);
    // 78 frames of 417.96 bytes on average.
    EXPECT_EQ(Mp3CbrLengthFrames(32601, h), 78u * 1152 - kMp3DecoderDelay);
    EXPECT_EQ(Mp3CbrLengthFrames(100, h), 0u);
}

} // namespace
