// Streams over the caller's own reader (BASS_*_StreamCreateFileUser).
#include "tests/platform/audio/AudioLibraryFixture.h"

namespace {

using namespace audiotest;

// A file's bytes in memory behind the procs; `mode` makes the procs misbehave.
struct MemoryReader {
    // ReadsTooMuch claims one byte more than asked, SeeksFail refuses every seek, and
    // LengthNegative reports -42 as the length.
    enum class Mode { Honest, ReadsTooMuch, SeeksFail, LengthNegative };
    std::vector<uint8_t> bytes;
    Mode mode = Mode::Honest;
    uint64_t position = 0;
    std::atomic<int> closes{0};

    // Loads the whole file up front. A file that cannot be opened leaves bytes empty, which then
    // looks like a reader of length 0.
    explicit MemoryReader(const std::string& name, Mode m = Mode::Honest)
        : mode(m) {
        std::ifstream in(MediaPath(name), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }

    static void Close(void* self) { ++static_cast<MemoryReader*>(self)->closes; }
    static int64_t Length(void* self) {
        auto* r = static_cast<MemoryReader*>(self);
        return r->mode == Mode::LengthNegative ? -42 : int64_t(r->bytes.size());
    }
    static int64_t Read(void* buffer, uint32_t length, void* self) {
        auto* r = static_cast<MemoryReader*>(self);
        // At or past the end n is 0, which also keeps the unsigned subtraction from wrapping.
        const size_t n = r->position < r->bytes.size()
                             ? std::min<size_t>(length, r->bytes.size() - r->position)
                             : 0;
        std::memcpy(buffer, r->bytes.data() + r->position, n);
        r->position += n;
        // The copy itself stays within what was asked; only the reported count is wrong, so the
        // caller's buffer is not overrun even in this mode.
        return r->mode == Mode::ReadsTooMuch ? int64_t(length) + 1 : int64_t(n);
    }
    static QuibBool Seek(uint64_t offset, void* self) {
        auto* r = static_cast<MemoryReader*>(self);
        if (r->mode == Mode::SeeksFail)
            return 0;
        // Offsets past the end are accepted, and the next Read then gives 0 bytes.
        r->position = offset;
        return 1;
    }
};

constexpr QuibFileProcs kProcs{&MemoryReader::Close, &MemoryReader::Length, &MemoryReader::Read,
                               &MemoryReader::Seek, nullptr};

using UserOpener = QuibHandle (*)(uint32_t, uint32_t, const QuibFileProcs*, void*);
using PathOpener = QuibHandle (*)(QuibBool, const void*, QuibBytes, QuibBytes, uint32_t);

// Opens a stream over the reader under the given name. The procs struct is a local that ends with
// this call, while the reader is passed by address and must stay alive until the stream has closed
// it.
QuibHandle OpenUser(MemoryReader& reader, const std::string& name,
                    UserOpener open = BASS_StreamCreateFileUser) {
    QuibFileProcs procs = kProcs;
    procs.name = name.c_str();
    return open(QUIB_STREAMFILE_NOBUFFER, 0, &procs, &reader);
}

std::string CodecOf(QuibHandle h) {
    // Zero-filled, so the result is an empty string if nothing is written.
    std::array<char, 32> codec{};
    QuibAudio_ChannelGetCodecName(h, codec.data(), codec.size());
    return codec.data();
}

// Opens the same bytes once through the procs and once by path, and expects both streams to agree
// on info, codec, length and file end. The user stream is then played out to show that reading
// through the procs also holds up to the last byte.
TEST_F(AudioLibrary, UserStreamsOfAFilesBytesAreTheFilesStream) {
    struct Case {
        const char* file;
        UserOpener user;
        PathOpener path;
    };
    const Case cases[] = {
        {"tone-440-2s.mp3", BASS_StreamCreateFileUser, BASS_StreamCreateFile},
        {"tone-440-2s-noxing.mp3", BASS_StreamCreateFileUser, BASS_StreamCreateFile},
        {"tone-440-2s.ogg", BASS_StreamCreateFileUser, BASS_StreamCreateFile},
        {"tone-440-2s.wav", BASS_StreamCreateFileUser, BASS_StreamCreateFile},
        {"tone-440-1s-48k.flac", BASS_StreamCreateFileUser, BASS_StreamCreateFile},
        {"tone-440-2s.wma", BASS_WMA_StreamCreateFileUser, BASS_WMA_StreamCreateFile},
        {"tone-440-2s.m4a", BASS_MP4_StreamCreateFileUser, BASS_MP4_StreamCreateFile},
        {"tone-440-2s.aac", BASS_AAC_StreamCreateFileUser, BASS_AAC_StreamCreateFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MemoryReader reader(c.file);
        // No such file: every byte must come through the procs.
        const QuibHandle user = OpenUser(reader, std::string("/no/such/folder/") + c.file, c.user);
        ASSERT_NE(user, 0u) << QuibAudio_LastError();
        const QuibHandle path = c.path(0, MediaPath(c.file).c_str(), 0, 0, 0);
        ASSERT_NE(path, 0u) << QuibAudio_LastError();
        QuibChannelInfo fromUser{}, fromPath{};
        BASS_ChannelGetInfo(user, &fromUser);
        BASS_ChannelGetInfo(path, &fromPath);
        // Compares the whole struct byte by byte, so a field that depends on how the stream was
        // opened would fail here.
        EXPECT_EQ(std::memcmp(&fromUser, &fromPath, sizeof fromUser), 0);
        EXPECT_EQ(CodecOf(user), CodecOf(path));
        EXPECT_EQ(BASS_ChannelGetLength(user, QUIB_POS_BYTE),
                  BASS_ChannelGetLength(path, QUIB_POS_BYTE));
        EXPECT_EQ(BASS_StreamGetFilePosition(user, QUIB_FILEPOS_END),
                  BASS_StreamGetFilePosition(path, QUIB_FILEPOS_END));
        // The path stream has served its purpose and goes first, so that only the user stream is
        // left to render.
        EXPECT_TRUE(BASS_StreamFree(path));
        ASSERT_TRUE(BASS_ChannelPlay(user, 0));
        RenderToEnd(user);
        EXPECT_EQ(BASS_ChannelIsActive(user), QUIB_ACTIVE_STOPPED) << "it plays to its end";
        EXPECT_EQ(BASS_ChannelGetPosition(user, QUIB_POS_BYTE),
                  BASS_ChannelGetLength(user, QUIB_POS_BYTE));
        // Reaching the end does not close the reader, since the stream could be played again;
        // freeing the stream does.
        EXPECT_EQ(reader.closes, 0);
        EXPECT_TRUE(BASS_StreamFree(user));
        EXPECT_EQ(reader.closes, 1);
    }
}

// The library owns the reader from the moment an opener is called: a refusal closes it just as
// freeing the stream does, and never twice. Each block takes one way out and counts the closes.
TEST_F(AudioLibrary, UserStreamsCloseTheirReaderOnceOnEveryPath) {
    using Mode = MemoryReader::Mode;
    {
        MemoryReader notAudio("not-audio.mp3");
        EXPECT_EQ(OpenUser(notAudio, "not-audio.mp3"), 0u);
        EXPECT_EQ(notAudio.closes, 1);
    }
    {
        MemoryReader wrongOpener("tone-440-2s.mp3");
        // Valid audio, but MP3 data handed to the MP4 opener, so the refusal comes from the format
        // and not from broken bytes.
        EXPECT_EQ(OpenUser(wrongOpener, "a.mp3", BASS_MP4_StreamCreateFileUser), 0u);
        EXPECT_EQ(wrongOpener.closes, 1);
    }
    {
        MemoryReader buffered("tone-440-2s.mp3");
        // The system argument is 1 here, where the successful opens pass QUIB_STREAMFILE_NOBUFFER.
        EXPECT_EQ(BASS_StreamCreateFileUser(1, 0, &kProcs, &buffered), 0u) << "a buffered system";
        EXPECT_FALSE(std::string(QuibAudio_LastError()).empty());
        EXPECT_EQ(buffered.closes, 1);
    }
    {
        MemoryReader noRead("tone-440-2s.mp3");
        QuibFileProcs procs = kProcs;
        procs.read = nullptr;
        EXPECT_EQ(BASS_StreamCreateFileUser(0, 0, &procs, &noRead), 0u);
        EXPECT_EQ(noRead.closes, 1);
        // With null procs there is no close to call, so only the refusal is checked.
        EXPECT_EQ(BASS_StreamCreateFileUser(0, 0, nullptr, &noRead), 0u);
    }
    {
        MemoryReader tooMuch("tone-440-2s.wav", Mode::ReadsTooMuch);
        EXPECT_EQ(OpenUser(tooMuch, "a.wav"), 0u) << "no count beyond what was asked is taken";
        EXPECT_EQ(tooMuch.closes, 1);
    }
    // Readers that cannot seek or tell their length: opened and played to an end, or refused.
    for (Mode mode : {Mode::SeeksFail, Mode::LengthNegative}) {
        for (const char* file : {"tone-440-2s.mp3", "tone-440-2s.ogg", "tone-440-2s.m4a",
                                 "tone-440-2s.wma", "tone-440-2s.wav"}) {
            SCOPED_TRACE(file);
            MemoryReader reader(file, mode);
            const QuibHandle h = OpenUser(reader, file);
            // Either outcome is accepted, as some formats can do without seeking or a length; what
            // counts is that playback ends and the reader is closed once.
            if (h != 0) {
                BASS_ChannelPlay(h, 0);
                // 10 * 44100 = 441000 is ten seconds at the output rate, ample for two-second
                // tones, and catches a stream that never finds its end.
                EXPECT_LE(RenderToEnd(h), 10u * 44100) << "it ends";
                EXPECT_TRUE(BASS_StreamFree(h));
            }
            EXPECT_EQ(reader.closes, 1);
        }
    }
    // BASS_Free closes what is still open; the fixture initialises again for its TearDown.
    MemoryReader open("tone-440-2s.ogg");
    // The handle is dropped on purpose, so that BASS_Free is what has to close the stream.
    ASSERT_NE(OpenUser(open, "a.ogg"), 0u);
    EXPECT_TRUE(BASS_Free());
    EXPECT_EQ(open.closes, 1);
    MemoryReader uninitialised("tone-440-2s.ogg");
    // Opening fails while the library is not initialised, yet the reader is still closed.
    EXPECT_EQ(OpenUser(uninitialised, "a.ogg"), 0u);
    EXPECT_EQ(uninitialised.closes, 1);
    ASSERT_TRUE(BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr));
}

} // namespace
