/*
 * Checks the input that OpenProcsInput builds over a caller's read, seek, length and close
 * functions. A FakeReader stands behind the procs, counts each call and can be told to fail or
 * lie, so the tests see both what ReadAt returns and what it asked of the reader. The reader has
 * to outlive the input, because destroying the input calls close on it.
 */
#include "platform/audio/ProcsInput.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using namespace quibaudio;

// A reader of 100 bytes (byte i = i) whose procs can be made to break their rules.
struct FakeReader {
    std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(100);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = uint8_t(i);
        return b;
    }();
    uint64_t position = 0;
    int64_t length = 100;
    int64_t readAnswer = 0; // nonzero: read returns this instead of the count
    bool seekFails = false;
    int closes = 0, reads = 0, seeks = 0, lengths = 0;
    // Size of the latest request, kept even when the read then misbehaves.
    uint32_t lastAsked = 0;

    static void Close(void* self) { ++static_cast<FakeReader*>(self)->closes; }
    static int64_t Length(void* self) {
        auto* r = static_cast<FakeReader*>(self);
        ++r->lengths;
        return r->length;
    }
    static int64_t Read(void* buffer, uint32_t asked, void* self) {
        auto* r = static_cast<FakeReader*>(self);
        ++r->reads;
        r->lastAsked = asked;
        // A forced answer returns before the copy, so the buffer and the position stay as they
        // were.
        if (r->readAnswer != 0)
            return r->readAnswer;
        // The test against the size comes first because the unsigned subtraction would wrap for a
        // position past the end; there the read gives 0.
        const size_t n = r->position < r->bytes.size()
                             ? std::min<size_t>(asked, r->bytes.size() - r->position)
                             : 0;
        std::memcpy(buffer, r->bytes.data() + r->position, n);
        r->position += n;
        return int64_t(n);
    }
    static QuibBool Seek(uint64_t offset, void* self) {
        auto* r = static_cast<FakeReader*>(self);
        ++r->seeks;
        // A failed seek leaves the position alone.
        if (r->seekFails)
            return 0;
        r->position = offset;
        return 1;
    }
};

constexpr QuibFileProcs kProcs{&FakeReader::Close, &FakeReader::Length, &FakeReader::Read,
                               &FakeReader::Seek, "song.mp3"};

// Opens an input and fails the test if there is none. The procs are a by-value parameter that is
// gone on return, so the input has to hold its own copy of them, while the reader is used in
// place.
std::unique_ptr<ByteInput> Input(FakeReader& reader, QuibFileProcs procs = kProcs) {
    std::string error;
    auto input = OpenProcsInput(&procs, &reader, error);
    EXPECT_TRUE(input) << error;
    return input;
}

TEST(ProcsInput, PositionedReadsSeekOnlyWhenTheyMustAndCloseOnce) {
    FakeReader reader;
    {
        auto input = Input(reader);
        EXPECT_EQ(input->Name(), "song.mp3");
        EXPECT_EQ(input->Size(), 100);
        std::array<uint8_t, 10> got{};
        ASSERT_EQ(input->ReadAt(0, got.data(), got.size()), 10);
        // The first read left the reader at 10, exactly where this one starts.
        ASSERT_EQ(input->ReadAt(10, got.data(), got.size()), 10);
        EXPECT_EQ(got[0], 10);
        EXPECT_EQ(reader.seeks, 0) << "reads that follow on need no seek";
        // The reader stands at 20, so this needs a seek; only 100 - 95 = 5 bytes are left.
        ASSERT_EQ(input->ReadAt(95, got.data(), got.size()), 5);
        EXPECT_EQ(got[0], 95);
        EXPECT_EQ(reader.seeks, 1);
        const int readsBefore = reader.reads;
        EXPECT_EQ(input->ReadAt(100, got.data(), got.size()), 0);
        EXPECT_EQ(input->ReadAt(1000, got.data(), got.size()), 0);
        EXPECT_EQ(reader.reads, readsBefore) << "nothing is asked beyond the known end";
        EXPECT_EQ(input->Size(), 100);
        // The length was asked once and remembered, although Size was called twice and reads were
        // checked against it.
        EXPECT_EQ(reader.lengths, 1);
        EXPECT_EQ(reader.closes, 0);
    }
    // Leaving the inner scope destroyed the input, which is what closes the reader.
    EXPECT_EQ(reader.closes, 1);
}

TEST(ProcsInput, MisbehavingProcsGiveReadErrorsOrAnUnknownLength) {
    struct Case {
        const char* what;
        int64_t readAnswer;
        bool seekFails;
        int64_t length;
        int64_t readAtTen; // what ReadAt(10, 4 bytes) gives after a first read at 0
        int64_t size;
    };
    // Each read asks for 4 bytes, so an answer of 5 is the smallest false claim. A bad length is
    // no read error: Size becomes -1 and reads still deliver.
    const Case cases[] = {
        {"read claims more than asked", 5, false, 100, -1, 100},
        {"read claims far more than asked", INT64_MAX, false, 100, -1, 100},
        {"read gives another negative count", -7, false, 100, -1, 100},
        {"read gives the error value", -1, false, 100, -1, 100},
        {"seek fails", 0, true, 100, -1, 100},
        {"length is negative", 0, false, -5, 4, -1},
        {"length is the error value", 0, false, -1, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeReader reader;
        reader.length = c.length;
        auto input = Input(reader);
        EXPECT_EQ(input->Size(), c.size);
        std::array<uint8_t, 4> got{};
        reader.readAnswer = c.readAnswer;
        reader.seekFails = c.seekFails;
        // This read needs no seek, so with a failing seek it still succeeds and leaves the reader
        // at 4; the read at 10 then has to seek and fails.
        input->ReadAt(0, got.data(), got.size());
        EXPECT_EQ(input->ReadAt(10, got.data(), got.size()), c.readAtTen);
        // Once the procs behave again, a read at any offset seeks there and reads right.
        reader.readAnswer = 0;
        reader.seekFails = false;
        ASSERT_EQ(input->ReadAt(20, got.data(), got.size()), 4);
        EXPECT_EQ(got[0], 20);
    }
}

TEST(ProcsInput, MissingProcsAreRefusedOrTakenAsWhatTheyLeaveOut) {
    std::string error;
    // Null procs leave nothing to call, so the refusal shows only in the empty result and the
    // error text.
    EXPECT_FALSE(OpenProcsInput(nullptr, nullptr, error));
    EXPECT_FALSE(error.empty());

    FakeReader noRead;
    QuibFileProcs procs = kProcs;
    procs.read = nullptr;
    EXPECT_FALSE(OpenProcsInput(&procs, &noRead, error));
    EXPECT_EQ(noRead.closes, 1) << "a refused reader is still closed";

    // Without seek: reading on from the start works, going anywhere else fails.
    FakeReader noSeek;
    procs = kProcs;
    procs.seek = nullptr;
    procs.length = nullptr;
    procs.name = nullptr;
    auto input = Input(noSeek, procs);
    EXPECT_EQ(input->Size(), -1);
    EXPECT_EQ(input->Name(), "");
    std::array<uint8_t, 8> got{};
    EXPECT_EQ(input->ReadAt(0, got.data(), got.size()), 8);
    EXPECT_EQ(input->ReadAt(8, got.data(), got.size()), 8);
    // The reader stands at 16 after two reads of 8, so going back to 0 needs the seek it lacks.
    EXPECT_EQ(input->ReadAt(0, got.data(), got.size()), -1);

    // Without close: nothing to call at the end.
    FakeReader noClose;
    procs = kProcs;
    procs.close = nullptr;
    // reset destroys the input at once, which must skip the null close.
    Input(noClose, procs).reset();
    EXPECT_EQ(noClose.closes, 0);
}

TEST(ProcsInput, TheNameIsCopiedAndHugeReadsAreAskedInPieces) {
    FakeReader reader;
    std::string name = "/music/song.ogg";
    QuibFileProcs procs = kProcs;
    procs.name = name.c_str();
    // Without a length there is no known end at which the huge request could be cut.
    procs.length = nullptr;
    auto input = Input(reader, procs);
    // Overwrites the caller's characters, so an input that kept only the pointer would now show
    // the x's.
    name.assign(name.size(), 'x');
    EXPECT_EQ(input->Name(), "/music/song.ogg");
    // The fake writes no more than the file holds, so a small buffer is safe here.
    std::array<uint8_t, 100> got{};
    // 2^33 does not fit the 32-bit count of the read proc and would be cut to 0, so requests are
    // capped at 2^30 each.
    EXPECT_EQ(input->ReadAt(0, got.data(), size_t(1) << 33), 100);
    EXPECT_EQ(reader.lastAsked, uint32_t(1) << 30);
}

} // namespace
