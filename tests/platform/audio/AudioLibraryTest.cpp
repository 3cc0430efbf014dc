// Devices, openers, what a stream says of itself, and input that must be refused or survived.
#include "tests/platform/audio/AudioLibraryFixture.h"

namespace {

using namespace audiotest;

// Runs without the fixture, because it looks at the library before BASS_Init and after BASS_Free.
TEST(AudioDevice, EnvironmentNamesTheDeviceBeforeInit) {
    // CTest runs every test with QUIB_AUDIO_DEVICE=0.
    setenv("QUIB_AUDIO_DEVICE", "0", 1);
    EXPECT_EQ(BASS_GetDevice(), 0);
    unsetenv("QUIB_AUDIO_DEVICE");
    // With no variable and no init there is no device, and the calls below have to fail with their
    // own error values: -1 for the volume, 0 for start and open.
    EXPECT_EQ(BASS_GetDevice(), -1);
    EXPECT_EQ(BASS_GetVolume(), -1.0f);
    EXPECT_EQ(BASS_Start(), 0);
    EXPECT_EQ(BASS_StreamCreateFile(0, MediaPath("tone-440-2s.wav").c_str(), 0, 0, 0), 0u);
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_Init(0, 44100, 0, nullptr, nullptr), 0) << "a second init fails";
    EXPECT_TRUE(BASS_Start());
    EXPECT_TRUE(BassVideo_Init());
    EXPECT_EQ(BASS_GetVolume(), 1.0f);
    EXPECT_TRUE(BASS_Free());
    // A second free has nothing to release and reports failure.
    EXPECT_EQ(BASS_Free(), 0);
}

TEST(AudioDevice, SdlOutputPlaysOnTheDummyDriver) {
    // SDL's dummy driver takes sound without any hardware, so the real output path can run on a
    // build machine.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(BASS_Init(QUIB_DEVICE_DEFAULT, 44100, 0, nullptr, nullptr))
        << QuibAudio_LastError();
    const QuibHandle h = Open("tone-440-2s.wav");
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(h, 0));
    // This output keeps its own time, so the test polls, for about a second at most, until the
    // position moves.
    for (int i = 0; i < 200 && BASS_ChannelGetPosition(h, QUIB_POS_BYTE) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(BASS_ChannelGetPosition(h, QUIB_POS_BYTE), 0u);
    EXPECT_TRUE(BASS_StreamFree(h)) << "freeing a playing stream";
    EXPECT_TRUE(BASS_Free());
    // The variable belongs to the whole process; left set, it would reach the tests that run after
    // this one.
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDevice, MissingRealDeviceFailsWithAReason) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(BASS_Init(99, 44100, 0, nullptr, nullptr), 0);
    // The message has to name the device asked for, not just say that opening failed.
    EXPECT_NE(std::string(QuibAudio_LastError()).find("device 99"), std::string::npos)
        << QuibAudio_LastError();
    unsetenv("SDL_AUDIODRIVER");
}

// The openers share one signature, so a plain function pointer can hold any of them; the name is
// there for the failure message.
struct OpenerCase {
    const char* file;
    QuibHandle (*opener)(QuibBool, const void*, QuibBytes, QuibBytes, uint32_t);
    const char* openerName;
    bool accepted;
};

TEST_F(AudioLibrary, EachOpenerTakesOnlyItsFormats) {
    // The container decides, not the codec: the aac opener takes the bare .aac file but refuses
    // the .m4a, whose sound is AAC too. The core opener also takes films for their sound, and
    // refuses a film that has none.
    const OpenerCase cases[] = {
        {"tone-440-2s.mp3", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.ogg", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.wav", BASS_StreamCreateFile, "core", true},
        {"tone-440-1s-48k.flac", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.avi", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.wma", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.m4a", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.flv", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.mpg", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.wmv", BASS_StreamCreateFile, "core", true},
        {"tone-440-2s.mp2", BASS_StreamCreateFile, "core", true},
        {"not-audio.mp3", BASS_StreamCreateFile, "core", false},
        {"video-only.mp4", BASS_StreamCreateFile, "core", false},
        {"tone-440-2s.aac", BASS_AAC_StreamCreateFile, "aac", true},
        {"tone-440-2s.m4a", BASS_AAC_StreamCreateFile, "aac", false},
        {"tone-440-2s.mp3", BASS_AAC_StreamCreateFile, "aac", false},
        {"tone-440-2s.m4a", BASS_MP4_StreamCreateFile, "mp4", true},
        {"tone-440-2s.mp4", BASS_MP4_StreamCreateFile, "mp4", true},
        {"tone-440-2s.aac", BASS_MP4_StreamCreateFile, "mp4", false},
        {"tone-440-2s.avi", BASS_MP4_StreamCreateFile, "mp4", false},
        {"tone-440-2s.wma", BASS_WMA_StreamCreateFile, "wma", true},
        {"tone-440-2s.wmv", BASS_WMA_StreamCreateFile, "wma", true},
        {"tone-440-2s.flv", BASS_WMA_StreamCreateFile, "wma", false},
        {"tone-440-2s.mp3", BASS_WMA_StreamCreateFile, "wma", false},
        {"tone-440-2s.m4a", BASS_WMA_StreamCreateFile, "wma", false},
    };
    for (const OpenerCase& c : cases) {
        const QuibHandle h = c.opener(0, MediaPath(c.file).c_str(), 0, 0, 0);
        // Any handle other than 0 means accepted.
        EXPECT_EQ(h != 0, c.accepted)
            << c.openerName << " opener on " << c.file << ": " << QuibAudio_LastError();
        if (h) {
            EXPECT_TRUE(BASS_StreamFree(h));
        }
    }
}

TEST_F(AudioLibrary, OpenersRefuseWhatIsNotAWholeLocalFile) {
    const std::string wav = MediaPath("tone-440-2s.wav");
    EXPECT_EQ(BASS_StreamCreateFile(1, wav.c_str(), 0, 0, 0), 0u) << "memory";
    // The file itself is good and opens from offset 0 in other tests, so the refusal can only come
    // from the offset. In a WAV laid out as WriteWav does it, the samples start at byte 44.
    EXPECT_EQ(BASS_StreamCreateFile(0, wav.c_str(), 44, 0, 0), 0u) << "offset";
    EXPECT_EQ(BASS_StreamCreateFile(0, (kMedia + "missing.mp3").c_str(), 0, 0, 0), 0u);
    EXPECT_EQ(BASS_StreamCreateFile(0, kMedia.c_str(), 0, 0, 0), 0u) << "a folder";
    EXPECT_EQ(BASS_StreamCreateFile(0, "http://127.0.0.1:9/a.mp3", 0, 0, 0), 0u);

    // A named pipe would block an open without end.
    const std::string fifo = ::testing::TempDir() + "quib-audio-fifo.mp3";
    ::unlink(fifo.c_str());
    // Creating a FIFO fails if the name exists, which is why a leftover from an earlier run is
    // removed first.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // If the library opened the pipe, this call would wait for a writer and the test would hang
    // rather than fail.
    EXPECT_EQ(BASS_StreamCreateFile(0, fifo.c_str(), 0, 0, 0), 0u);
    ::unlink(fifo.c_str());
}

// Both lists name media that exists and can be played, so a refusal cannot be put down to a
// missing target.
TEST_F(AudioLibrary, PlaylistLikeFilesThatNameOtherFilesAreRefused) {
    const std::string dir = ::testing::TempDir();
    const struct {
        const char* name;
        std::string text;
    } files[] = {
        {"quib-list.ffconcat",
         "ffconcat version 1.0\nfile '" + MediaPath("tone-440-2s.wav") + "'\n"},
        {"quib-list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n" +
                               MediaPath("tone-440-2s.aac") + "\n#EXT-X-ENDLIST\n"},
    };
    for (const auto& f : files) {
        const std::string path = dir + f.name;
        std::ofstream(path) << f.text;
        EXPECT_EQ(BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0), 0u) << f.name;
        ::unlink(path.c_str());
    }
}

// A subtitle index opens the picture file beside it: a FIFO in its place
// shows whether the library ever opens it (it would wait there for a writer).
TEST_F(AudioLibrary, IndexFilesDoNotOpenTheFileBesideThem) {
    // The process number keeps test processes running at the same time from using each other's
    // files.
    const std::string base = ::testing::TempDir() + "quib-subs-" + std::to_string(::getpid());
    std::ofstream(base + ".idx") << "# VobSub index file, v7 (do not modify this line!)\n"
                                    "size: 720x480\nid: en, index: 0\n"
                                    "timestamp: 00:00:00:000, filepos: 000000000\n";
    ASSERT_EQ(::mkfifo((base + ".sub").c_str(), 0600), 0);
    // The open runs on another thread, since it would block if the library did reach for the FIFO,
    // and this thread must stay free to notice and release it.
    auto opened = std::async(std::launch::async, [&] {
        return BASS_StreamCreateFile(0, (base + ".idx").c_str(), 0, 0, 0);
    });
    bool readerSeen = false;
    // Each round waits up to 10 ms for the open to finish, then looks for a reader on the FIFO.
    while (opened.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        // Succeeds only while someone holds the FIFO open for reading; closing
        // it again lets that reader go on.
        const int fd = ::open((base + ".sub").c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            readerSeen = true;
            ::close(fd);
        }
    }
    EXPECT_FALSE(readerSeen);
    EXPECT_EQ(opened.get(), 0u);
    ::unlink((base + ".idx").c_str());
    ::unlink((base + ".sub").c_str());
}

// Lengths and tolerances are in the stream's own frames, at its own rate, not the output's.
struct InfoCase {
    const char* file;
    uint32_t rate;
    uint32_t chans;
    uint32_t ctype;
    const char* codec;
    uint64_t lengthFrames; // from the headers
    uint64_t tolerance;
    bool estimated = false; // from the bit rate
};

TEST_F(AudioLibrary, ChannelInfoAndLengthComeFromTheHeaders) {
    // Two seconds at 44100 Hz are 88200 frames. The MP3 without a header comes out longer, at
    // 89327, since nothing tells the decoder what padding to drop; the Layer II file has 88704. A
    // tolerance of 0 asks for the exact frame, while the WMA file may be off by 2500 frames, about
    // 57 ms.
    const InfoCase cases[] = {
        {"tone-440-2s.wav", 44100, 2, QUIB_CTYPE_PCM, "PCM", 88200, 0},
        {"tone-440-1s-mono-22050.wav", 22050, 1, QUIB_CTYPE_PCM, "PCM", 22050, 0},
        {"tone-440-1s-48k.flac", 48000, 2, QUIB_CTYPE_FLAC, "FLAC", 48000, 0},
        // Info header with the encoder's delay and padding: the gapless length.
        {"tone-440-2s.mp3", 44100, 2, QUIB_CTYPE_MP3, "MP3", 88200, 0},
        {"chirp-2s-vbr.mp3", 44100, 2, QUIB_CTYPE_MP3, "MP3", 88200, 0},
        // No header: 78 frames x 1152 - 529.
        {"tone-440-2s-noxing.mp3", 44100, 2, QUIB_CTYPE_MP3, "MP3", 78 * 1152 - 529, 0},
        {"tone-440-2s.ogg", 44100, 2, QUIB_CTYPE_VORBIS, "Vorbis", 88200, 0},
        {"tone-440-2s.m4a", 44100, 2, QUIB_CTYPE_AAC, "AAC", 88200, 0},
        {"tone-440-2s.wma", 44100, 2, QUIB_CTYPE_WMA, "WMA", 88200, 2500},
        {"tone-440-2s.aac", 44100, 2, QUIB_CTYPE_AAC, "AAC", 88200, 3000, true},
        {"tone-440-2s.avi", 44100, 2, QUIB_CTYPE_MP3, "MP3", 88200, 3000},
        // Layer II has no 529-frame delay to drop.
        {"tone-440-2s.mp2", 44100, 2, QUIB_CTYPE_MP2, "MP2", 77 * 1152, 0},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QuibHandle h = Open(c.file);
        ASSERT_NE(h, 0u) << QuibAudio_LastError();
        QuibChannelInfo info{};
        ASSERT_TRUE(BASS_ChannelGetInfo(h, &info));
        EXPECT_EQ(info.freq, c.rate);
        EXPECT_EQ(info.chans, c.chans);
        EXPECT_EQ(info.ctype, c.ctype);
        // A buffer too small for the name: the call still returns the full length, but writes
        // three characters and the closing zero. For Vorbis it returns 6 and leaves "Vor".
        std::array<char, 4> cut{};
        EXPECT_EQ(QuibAudio_ChannelGetCodecName(h, cut.data(), cut.size()), std::strlen(c.codec));
        EXPECT_EQ(std::string(cut.data()), std::string(c.codec).substr(0, 3));
        std::array<char, 32> codec{};
        QuibAudio_ChannelGetCodecName(h, codec.data(), codec.size());
        EXPECT_STREQ(codec.data(), c.codec);
        EXPECT_EQ((info.flags & QUIB_INFO_LENGTH_ESTIMATED) != 0, c.estimated);
        const QuibBytes length = BASS_ChannelGetLength(h, QUIB_POS_BYTE);
        // A length must be whole frames, or the division below would hide a remainder.
        EXPECT_EQ(length % (c.chans * 2), 0u);
        EXPECT_NEAR(double(length / (c.chans * 2)), double(c.lengthFrames), double(c.tolerance));
        // Pure arithmetic on rate and channels: 529200 bytes are 3 s at 44100 Hz stereo, even
        // though the file lasts only 2 s.
        EXPECT_DOUBLE_EQ(BASS_ChannelBytes2Seconds(h, int64_t(c.rate) * c.chans * 2 * 3), 3.0);
        struct stat st {};
        ::stat(MediaPath(c.file).c_str(), &st);
        // The size of the file on disk, not of the decoded sound.
        EXPECT_EQ(BASS_StreamGetFilePosition(h, QUIB_FILEPOS_END), QuibBytes(st.st_size));
        // Asking for all of this must not have moved the stream.
        EXPECT_EQ(BASS_ChannelGetPosition(h, QUIB_POS_BYTE), 0u);
        EXPECT_TRUE(BASS_StreamFree(h));
    }
}

// Each call has its own way to say no: 0 where success is true or a handle, an error constant or a
// negative number where 0 would be a valid answer.
TEST_F(AudioLibrary, UnknownHandlesAndModesFail) {
    EXPECT_EQ(BASS_ChannelIsActive(0), QUIB_ACTIVE_STOPPED);
    EXPECT_EQ(BASS_ChannelPlay(12345, 0), 0);
    EXPECT_EQ(BASS_StreamFree(12345), 0);
    // The handle is looked up before the buffer matters, so a null buffer of size 0 is fine here.
    EXPECT_EQ(QuibAudio_ChannelGetCodecName(12345, nullptr, 0), 0u);
    EXPECT_EQ(BASS_ChannelGetPosition(12345, QUIB_POS_BYTE), QUIB_BYTES_ERROR);
    EXPECT_LT(BASS_ChannelBytes2Seconds(12345, 100), 0.0);
    const QuibHandle h = Open("tone-440-2s.wav");
    ASSERT_NE(h, 0u);
    // Mode 1 is not the byte mode, the one these tests use.
    EXPECT_EQ(BASS_ChannelGetPosition(h, 1), QUIB_BYTES_ERROR);
    EXPECT_EQ(BASS_StreamGetFilePosition(h, 0), QUIB_BYTES_ERROR);
    EXPECT_EQ(BASS_ChannelSetAttribute(h, QUIB_ATTRIB_VOL, -0.5f), 0) << "negative volume";
    EXPECT_EQ(BASS_ChannelSetAttribute(h, 1, 0.5f), 0);
    EXPECT_EQ(BASS_SetVolume(1.5f), 0);
    // The file has 88200 frames of 4 bytes, so this is a single frame past its end.
    EXPECT_EQ(BASS_ChannelSetPosition(h, 88201 * 4, QUIB_POS_BYTE), 0) << "beyond the end";
    // Level 0 would mean silence, so a stream that is not playing needs a separate error value.
    EXPECT_EQ(BASS_ChannelGetLevel(h), QUIB_DWORD_ERROR) << "not playing";
    EXPECT_TRUE(BASS_StreamFree(h));
    EXPECT_EQ(BASS_StreamFree(h), 0) << "freed twice";
}

// The rows sit on both sides of the limits: 8 channels pass and 9 fail, 8000 Hz passes and 7999
// fails, 384000 Hz passes and 400000 fails.
TEST_F(AudioLibrary, ChannelCountAndSampleRateAreCapped) {
    const struct {
        uint16_t channels;
        uint32_t rate;
        bool accepted;
    } cases[] = {{8, 44100, true},   {9, 44100, false}, {2, 384000, true},
                 {2, 400000, false}, {2, 7999, false},  {1, 8000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
        const std::string path = WriteWav("caps.wav", c.channels, c.rate, 4000);
        const QuibHandle h = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
        EXPECT_EQ(h != 0, c.accepted) << QuibAudio_LastError();
        if (h) {
            // Accepted extremes are played too, since eight channels or 384000 Hz must also get
            // through the conversion to the output. The 4000 frames last about 10 ms at 384000 Hz,
            // so that stream also reaches its end here.
            BASS_ChannelPlay(h, 0);
            QuibNull_Render(2000);
            BASS_StreamFree(h);
        }
        ::unlink(path.c_str());
    }
}

TEST_F(AudioLibrary, PathsAreFileNamesNotUrls) {
    // Relative names that FFmpeg would otherwise read as a protocol, and UTF-8.
    const std::string names[] = {"concat:odd|name?.wav", "Песня №1.wav"};
    // The working directory belongs to the whole process, so it is kept here and restored at the
    // end.
    char cwd[4096];
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    // The names must be given as relative ones: with a folder in front, the first would no longer
    // begin with something like a protocol.
    ASSERT_EQ(::chdir(::testing::TempDir().c_str()), 0);
    for (const std::string& name : names) {
        std::ifstream in(MediaPath("tone-440-2s.wav"), std::ios::binary);
        std::ofstream(name, std::ios::binary) << in.rdbuf();
        const QuibHandle h = BASS_StreamCreateFile(0, name.c_str(), 0, 0, 0);
        // An EXPECT, not an ASSERT: a failure must not leave the test before it changes back to
        // the old directory.
        EXPECT_NE(h, 0u) << name << ": " << QuibAudio_LastError();
        BASS_StreamFree(h);
        ::unlink(name.c_str());
    }
    ASSERT_EQ(::chdir(cwd), 0);
}

TEST_F(AudioLibrary, DamagedFilesPlayToAnEndOrAreRefused) {
    // Offsets and counts are in bytes. Damage at 0 and 300 hits the start of a file, where its
    // headers are; the later offsets hit its body, and the truncated rows lose everything after
    // byte 20000.
    const struct {
        const char* file;
        size_t from;
        size_t count;
        bool truncate;
    } cases[] = {
        {"tone-440-2s.mp3", 12000, 3000, false}, {"tone-440-2s.ogg", 4000, 2000, false},
        {"tone-440-2s.wma", 15000, 4000, false}, {"tone-440-2s.m4a", 16000, 4000, false},
        {"tone-440-2s.aac", 9000, 5000, false},  {"tone-440-2s.mp3", 20000, 0, true},
        {"tone-440-2s.m4a", 20000, 0, true},     {"tone-440-2s.wma", 300, 2000, false},
        {"tone-440-2s.mp3", 0, 600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " damaged at " + std::to_string(c.from));
        const std::string path = DamagedCopy(c.file, c.from, c.count, c.truncate);
        EndRecord record;
        const QuibHandle h = BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
        // Refusing the file is a valid outcome; once it is opened, though, it must play to an end.
        if (h) {
            BASS_ChannelSetSync(h, QUIB_SYNC_END, 0, RecordEnd, &record);
            BASS_ChannelPlay(h, 0);
            // Jumps to frame 30000, about 0.7 s in. The result is not checked, because damage may
            // make the seek fail or leave less sound than that.
            BASS_ChannelSetPosition(h, 30000 * 4, QUIB_POS_BYTE);
            RenderToEnd(h);
            QuibNull_Render(2000);
            QuibNull_WaitSyncs();
            // One end is reported, however the decoding went. A stream that never ends leaves
            // RenderToEnd at its limit, and fails here and in the state check below.
            EXPECT_EQ(record.calls, 1);
            EXPECT_EQ(BASS_ChannelIsActive(h), QUIB_ACTIVE_STOPPED);
            BASS_StreamFree(h);
        }
        ::unlink(path.c_str());
    }
}

// Its header declares sample tables of 650 MB in a 2 KB file: FFmpeg must be
// refused the allocation instead of being given it.
TEST_F(AudioLibrary, HeaderTablesOfAbsurdSizeAreNotAllocated) {
    // This file is kept in the source tree, unlike the media that the build makes.
    const std::string path =
        QUIB_SOURCE_DIR "/tests/platform/audio/regressions/mp4-header-asks-650mb.m4a";
    EXPECT_EQ(BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0), 0u);
    // The reason is checked as well, since a refusal on other grounds, such as a missing file,
    // would satisfy the line above.
    EXPECT_NE(std::string(QuibAudio_LastError()).find("Cannot allocate memory"), std::string::npos)
        << QuibAudio_LastError();
}

// Files the fuzzer once crashed or hung the library with, each named after
// the fault; every one must now go through every opener and call.
TEST_F(AudioLibrary, FilesThatOnceBrokeTheLibraryAreHandled) {
    const std::filesystem::path folder = QUIB_SOURCE_DIR "/tests/platform/audio/regressions";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The folder also holds a README, which is not a sample.
        if (!entry.is_regular_file() || entry.path().filename() == "README")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        quibaudiotest::ExerciseFile(entry.path().c_str());
        // Callbacks still due are waited for inside the loop, so that a fault in one shows up
        // under the file that caused it.
        EXPECT_TRUE(QuibNull_WaitSyncs());
    }
    // An empty folder would otherwise pass without testing anything.
    EXPECT_GT(files, 0);
}

} // namespace
