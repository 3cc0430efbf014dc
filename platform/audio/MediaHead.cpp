/*
 * Fetches the start of a medium and tells its format from those bytes. ReadMediaHead steps over
 * leading ID3v2 tags, keeps the block that follows and looks for an ID3v1 tag at the end;
 * SniffHeadFormat then works on the resulting MediaHead without touching the input again. ReadSome
 * gathers short reads both for ReadFully and for the head itself.
 */
#include "platform/audio/MediaHead.h"

#include "platform/audio/Mp3Header.h"

#include <algorithm>
#include <cstring>

namespace quibaudio {

namespace {

constexpr size_t kHeadBytes = 64 * 1024;
constexpr size_t kId3v2HeaderBytes = 10;
constexpr size_t kId3v1Bytes = 128;
constexpr int kMaxId3v2Tags = 4;

// Reads up to `size` bytes at `offset`: the count read.
size_t ReadSome(ByteInput& input, uint64_t offset, uint8_t* into, size_t size) {
    size_t filled = 0;
    while (filled < size) {
        const int64_t got = input.ReadAt(offset + filled, into + filled, size - filled);
        // An error and the end look alike here: the bytes gathered so far still count, and the
        // caller judges by the total.
        if (got <= 0)
            break;
        filled += size_t(got);
    }
    return filled;
}

bool IsMpeg(const MediaHead& head) {
    const std::optional<Mp3FirstFrame> first = FindMp3FirstFrame(head.bytes);
    // Only zeros may stand before the first frame: a container (AVI, MPEG
    // program streams) holding MPEG audio frames is not an MPEG audio file.
    if (!first || std::any_of(head.bytes.begin(), head.bytes.begin() + long(first->offset),
                              [](uint8_t b) { return b != 0; }))
        return false;
    // FindMp3FirstFrame also accepts a frame whose successor lies beyond the bytes; here the
    // second header must be present. An unpadded MPEG-1 layer III frame of 128 kbps at 44100 Hz is
    // 417 bytes long, so one at 0 needs a header at 417.
    const size_t next = first->offset + first->header.frameBytes;
    if (next + 4 > head.bytes.size())
        return false;
    const std::optional<Mp3FrameHeader> second =
        ParseMp3FrameHeader(std::span(head.bytes).subspan(next));
    return second && SameMp3Stream(first->header, *second);
}

bool IsWave(const MediaHead& head) {
    const std::vector<uint8_t>& b = head.bytes;
    if (head.id3v2Bytes > 0 || b.size() < 12 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    return std::memcmp(b.data(), "RIFF", 4) == 0 || std::memcmp(b.data(), "RF64", 4) == 0 ||
           std::memcmp(b.data(), "BW64", 4) == 0;
}

} // namespace

bool ReadFully(ByteInput& input, uint64_t offset, void* into, size_t size) {
    return ReadSome(input, offset, static_cast<uint8_t*>(into), size) == size;
}

MediaHead ReadMediaHead(ByteInput& input) {
    MediaHead head;
    const int64_t size = input.Size();
    head.size = size > 0 ? uint64_t(size) : 0;
    // Taggers sometimes put a new tag in front of an old one.
    uint8_t id3[kId3v2HeaderBytes];
    for (int tags = 0; tags < kMaxId3v2Tags && ReadFully(input, head.id3v2Bytes, id3, sizeof id3);
         ++tags) {
        const uint64_t tag = Id3v2TagSize(id3);
        // A tag said to reach the end or pass it is not skipped; with an unknown size there is
        // nothing to compare against.
        if (tag == 0 || (head.size > 0 && head.id3v2Bytes + tag >= head.size))
            break;
        head.id3v2Bytes += tag;
    }
    head.bytes.resize(kHeadBytes);
    head.bytes.resize(ReadSome(input, head.id3v2Bytes, head.bytes.data(), head.bytes.size()));
    // This test also keeps the subtraction below from wrapping, and an unknown size of 0 fails it.
    if (head.size >= head.id3v2Bytes + kId3v1Bytes) {
        char tag[3];
        head.id3v1 = ReadFully(input, head.size - kId3v1Bytes, tag, sizeof tag) &&
                     std::memcmp(tag, "TAG", 3) == 0;
    }
    return head;
}

HeadFormat SniffHeadFormat(const MediaHead& head) {
    if (head.bytes.size() >= 4 && std::memcmp(head.bytes.data(), "fLaC", 4) == 0)
        return HeadFormat::Flac;
    if (IsWave(head))
        return HeadFormat::Wave;
    if (IsMpeg(head))
        return HeadFormat::Mpeg;
    return HeadFormat::Other;
}

} // namespace quibaudio
