/*
 * Checks that OpenMedia works as well from a caller's ByteInput as from a path. The in-memory
 * input here can also fail from a chosen byte on, and its name matches no file. The tests compare
 * facts and decoded samples of both routes, expect a reason when nothing can be opened, and expect
 * decoding to stop early when reads begin to fail.
 */
#include "platform/audio/MediaOpener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using namespace quibaudio;

const std::string kMedia = QUIB_BINARY_DIR "/test-media/";

// Bytes held in memory under a name that is no file: whatever opens them
// must read them through the input.
class MemoryInput final : public ByteInput {
public:
    // `failFrom` is the first byte that cannot be read; -1 means that reads do not fail.
    MemoryInput(std::vector<uint8_t> bytes, int64_t failFrom = -1)
        : bytes_(std::move(bytes))
        , failFrom_(failFrom) {}

    // Returns the bytes copied, 0 at or past the end and -1 for an error, so a short count near
    // the end is normal.
    int64_t ReadAt(uint64_t offset, void* into, size_t size) override {
        // A read that touches the failing byte fails as a whole. With failFrom 1000, 100 bytes at
        // 900 still succeed and 100 bytes at 901 do not. The sign is checked first because -1
        // would turn into a huge offset in the cast.
        if (failFrom_ >= 0 && offset + size > uint64_t(failFrom_))
            return -1;
        if (offset >= bytes_.size())
            return 0;
        const size_t n = std::min<size_t>(size, bytes_.size() - offset);
        std::memcpy(into, bytes_.data() + offset, n);
        return int64_t(n);
    }
    int64_t Size() override { return int64_t(bytes_.size()); }
    const std::string& Name() const override { return name_; }

private:
    std::vector<uint8_t> bytes_;
    int64_t failFrom_;
    std::string name_ = "/no/such/folder/medium";
};

// A file that cannot be read gives an empty vector, not an error.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Joins the interleaved samples of the blocks until Next returns false. An end and a read error
// look the same here, so callers compare the amounts.
std::vector<int16_t> DecodeAll(FrameSource& source) {
    std::vector<int16_t> all;
    DecodedBlock block;
    while (source.Next(block))
        all.insert(all.end(), block.samples.begin(), block.samples.end());
    return all;
}

TEST(MediaOpener, BytesFromACallerInputOpenAndDecodeLikeTheFileItself) {
    for (const char* name :
         {"tone-440-2s.mp3", "chirp-2s-vbr.mp3", "tone-440-2s.ogg", "tone-440-2s.m4a",
          "tone-440-2s.wma", "tone-440-1s-48k.flac", "tone-440-2s.wav", "tone-440-2s.aac"}) {
        SCOPED_TRACE(name);
        std::string error;
        OpenedMedia byPath = OpenMedia(kMedia + name, OpenerKind::Any, error);
        ASSERT_TRUE(byPath.source) << error;
        OpenedMedia byInput = OpenMedia(std::make_unique<MemoryInput>(FileBytes(kMedia + name)),
                                        OpenerKind::Any, error);
        ASSERT_TRUE(byInput.source) << error;
        // The facts have to match as well as the audio, including the file size, which the
        // in-memory input reports through Size().
        EXPECT_EQ(byInput.facts.sampleRate, byPath.facts.sampleRate);
        EXPECT_EQ(byInput.facts.channels, byPath.facts.channels);
        EXPECT_EQ(byInput.facts.lengthFrames, byPath.facts.lengthFrames);
        EXPECT_EQ(byInput.facts.lengthExact, byPath.facts.lengthExact);
        EXPECT_EQ(byInput.facts.leadingTrim, byPath.facts.leadingTrim);
        EXPECT_EQ(byInput.facts.fileBytes, byPath.facts.fileBytes);
        EXPECT_EQ(byInput.facts.codecName, byPath.facts.codecName);
        const std::vector<int16_t> fromFile = DecodeAll(*byPath.source);
        // Keeps two empty decodes from passing as equal.
        EXPECT_FALSE(fromFile.empty());
        EXPECT_TRUE(DecodeAll(*byInput.source) == fromFile);

        // Both sources have just been read to their end, so this also checks that a seek brings a
        // finished source back to life.
        byInput.source->Seek(byPath.facts.lengthFrames / 2);
        byPath.source->Seek(byPath.facts.lengthFrames / 2);
        EXPECT_TRUE(DecodeAll(*byInput.source) == DecodeAll(*byPath.source));
    }
}

TEST(MediaOpener, InputsThatFailOrHoldNoMediumAreRefusedWithAReason) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int64_t failFrom;
    };
    // Valid bytes for the read-error case, so that its refusal can come only from the failing read
    // and not from the content.
    const std::vector<uint8_t> mp3 = FileBytes(kMedia + "tone-440-2s.mp3");
    const Case cases[] = {
        {"empty", {}, -1},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, -1},
        {"a read error at once", mp3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        OpenedMedia media =
            OpenMedia(std::make_unique<MemoryInput>(c.bytes, c.failFrom), OpenerKind::Any, error);
        EXPECT_FALSE(media.source);
        EXPECT_FALSE(error.empty());
    }
    // A fresh string, so a message left by the cases above cannot satisfy the check for the file
    // name.
    std::string error;
    EXPECT_FALSE(OpenMedia(kMedia + "no-such-file.mp3", OpenerKind::Any, error).source);
    EXPECT_NE(error.find("no-such-file.mp3"), std::string::npos) << error;
}

TEST(MediaOpener, AReadErrorInTheMiddleEndsTheDecodingEarly) {
    std::vector<uint8_t> bytes = FileBytes(kMedia + "tone-440-2s.wav");
    std::string error;
    OpenedMedia whole = OpenMedia(std::make_unique<MemoryInput>(bytes), OpenerKind::Any, error);
    ASSERT_TRUE(whole.source) << error;
    const size_t all = DecodeAll(*whole.source).size();
    // Failing from the halfway byte leaves the header readable, so the open succeeds and the error
    // arrives during decoding.
    OpenedMedia broken = OpenMedia(std::make_unique<MemoryInput>(bytes, int64_t(bytes.size() / 2)),
                                   OpenerKind::Any, error);
    ASSERT_TRUE(broken.source) << error;
    const size_t got = DecodeAll(*broken.source).size();
    // Some samples but fewer than the whole. The exact number is left open because a read that
    // crosses the failing byte yields nothing, and it depends on the size of the reads.
    EXPECT_GT(got, 0u);
    EXPECT_LT(got, all);
}

} // namespace
