/*
 * Checks how the audio library finds and loads its optional back ends, the FFmpeg decoder and the
 * resampler, as shared objects at run time. The first tests call the loader directly, with
 * unusable files and then with the built ones. The next opens a private copy of the whole library
 * in a temporary folder, where the back end is absent or broken, and drives it through its
 * exported functions. The last runs a probe program as a separate process, because what this
 * process has already loaded would spoil the answer.
 */
#include "platform/audio/Backends.h"
#include "platform/audio/quibaudio.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using namespace quibaudio;
namespace fs = std::filesystem;

const fs::path kProgram = QUIB_PROGRAM_DIR;

// A fresh directory under /tmp that lasts as long as the object and is deleted with all its
// contents.
class TempFolder {
public:
    TempFolder() {
        // A writable array, because mkdtemp replaces the X's in place with the name it chose.
        char name[] = "/tmp/quib-backend-XXXXXX";
        path_ = mkdtemp(name);
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

TEST(Backends, MissingBrokenForeignAndStaleObjectsAreRefusedWithTheReason) {
    TempFolder dir;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // anything tries to load it.
    std::ofstream(dir.Path() / "garbage.so") << "not a library\n";
    struct Case {
        std::string file;
        const char* reason;
    };
    // The cases fail at successive stages: no file, a file that is no shared object, a real
    // library without the FFmpeg entry point, and a back end whose table has another version.
    const Case cases[] = {
        {(dir.Path() / "missing.so").string(), "missing.so"},
        {(dir.Path() / "garbage.so").string(), "garbage.so"},
        {(kProgram / "libquibaudio-swr.so").string(), "has no quib_ffmpeg_backend"},
        {QUIB_STALE_BACKEND, "no table of version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<SharedObject> object;
        std::string error;
        EXPECT_EQ(LoadBackendTable<FfmpegTable>(c.file, object, error), nullptr);
        // A refused library must not stay behind in the caller's pointer.
        EXPECT_FALSE(object);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Backends, TheBuiltBackEndsGiveTheirTables) {
    // Declared ahead of the resampler and so destroyed after it: the resampler's code lives in the
    // loaded object, which has to outlast it.
    std::unique_ptr<SharedObject> ffmpegObject, swrObject;
    std::string error;
    const FfmpegTable* ffmpeg =
        LoadBackendTable<FfmpegTable>(FfmpegTable::kFile, ffmpegObject, error);
    ASSERT_TRUE(ffmpeg) << error;
    EXPECT_TRUE(ffmpeg->openMedia && ffmpeg->openNetStream);
    const ResamplerTable* swr =
        LoadBackendTable<ResamplerTable>(ResamplerTable::kFile, swrObject, error);
    ASSERT_TRUE(swr) << error;
    std::unique_ptr<Resampler> resampler(swr->make(48000, 1, &error));
    ASSERT_TRUE(resampler) << error;
    // 4800 samples at 48000 Hz last 0.1 s, and 16384 / 32768 is the 0.5 expected below. The output
    // buffer has room for 4096 stereo frames, the limit passed to Convert.
    std::vector<int16_t> in(4800, 16384);
    std::vector<float> out(8192);
    const int got = resampler->Convert(in.data(), 4800, out.data(), 4096);
    EXPECT_GT(got, 4000);
    // Looks at the last frame, since the first ones can still carry the resampling filter's onset.
    EXPECT_NEAR(out[2 * (got - 1)], 0.5f, 1e-3f) << "mono at full level on both sides";
    EXPECT_NEAR(out[2 * (got - 1) + 1], 0.5f, 1e-3f);
    EXPECT_EQ(swr->make(48000, 99, &error), nullptr);
    EXPECT_NE(error.find("99 channels"), std::string::npos) << error;
}

// The library in a folder of its own, with what `prepare` puts beside it.
class LibraryCopy {
public:
    // A copied file is a different object to the dynamic loader, so it gets its own globals even
    // if the original is loaded too. Whatever back end the test wants beside it must already be in
    // `dir`.
    explicit LibraryCopy(const fs::path& dir) {
        fs::copy_file(kProgram / "libquibaudio.so", dir / "libquibaudio.so");
        handle_ = dlopen((dir / "libquibaudio.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~LibraryCopy() {
        if (handle_)
            dlclose(handle_);
    }
    bool Loaded() const { return handle_ != nullptr; }
    // F is a function type, as decltype(BASS_Init) gives, and the result is null for an unknown
    // name. Check Loaded() first: with glibc a null handle means the default search, which would
    // look in the test program instead.
    template <typename F> F* Get(const char* name) {
        return reinterpret_cast<F*>(dlsym(handle_, name));
    }

private:
    void* handle_ = nullptr;
};

TEST(Backends, WithoutAWorkingBackEndOpeningFailsWithTheReasonAndTheLibraryGoesOn) {
    struct Case {
        const char* what;
        bool brokenBesides;
        const char* reason;
    };
    for (const Case& c : {Case{"missing", false, "cannot load libquibaudio-ffmpeg.so"},
                          Case{"broken", true, "libquibaudio-ffmpeg.so"}}) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        if (c.brokenBesides)
            std::ofstream(dir.Path() / "libquibaudio-ffmpeg.so") << "not a library\n";
        // Declared after `dir`, so the library is closed before its folder is deleted.
        LibraryCopy library(dir.Path());
        ASSERT_TRUE(library.Loaded()) << dlerror();
        auto* init = library.Get<decltype(BASS_Init)>("BASS_Init");
        auto* create = library.Get<decltype(BASS_StreamCreateFile)>("BASS_StreamCreateFile");
        auto* url = library.Get<decltype(QuibAudio_StreamCreateURL)>("QuibAudio_StreamCreateURL");
        auto* lastError = library.Get<decltype(QuibAudio_LastError)>("QuibAudio_LastError");
        auto* release = library.Get<decltype(BASS_Free)>("BASS_Free");
        auto* streamFree = library.Get<decltype(BASS_StreamFree)>("BASS_StreamFree");
        ASSERT_TRUE(init && create && url && lastError && release && streamFree);
        ASSERT_TRUE(init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr));
        const std::string media = QUIB_BINARY_DIR "/test-media/tone-440-2s.ogg";
        // The second attempt shows that a failed load is reported with its reason again, not just
        // the first time.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_EQ(create(0, media.c_str(), 0, 0, 0), 0u);
            EXPECT_NE(std::string(lastError()).find(c.reason), std::string::npos) << lastError();
        }
        // MPEG audio and WAVE files have decoders of their own.
        for (const char* own : {"tone-440-2s.mp3", "tone-440-2s.wav"}) {
            const std::string path = QUIB_BINARY_DIR "/test-media/" + std::string(own);
            const QuibHandle h = create(0, path.c_str(), 0, 0, 0);
            EXPECT_NE(h, 0u) << own << ": " << lastError();
            EXPECT_TRUE(streamFree(h));
        }
        // The reason must name the back end, so a plain connection error would not pass.
        EXPECT_EQ(url("http://127.0.0.1:9/", 0), 0u);
        EXPECT_NE(std::string(lastError()).find(c.reason), std::string::npos) << lastError();
        EXPECT_TRUE(release());
    }
}

// Gives what the command writes to standard output, or an empty string if it cannot be started.
// Lines over 511 characters arrive in pieces and are joined again.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    pclose(pipe);
    return out;
}

TEST(Backends, EachIsLoadedByTheFirstCallThatNeedsItAndNotBefore) {
    const std::string media = QUIB_BINARY_DIR "/test-media/";
    const std::string report = Output("'" QUIB_LOAD_PROBE "' '" + media + "tone-440-2s.mp3' '" +
                                      media + "tone-440-2s.wav' '" + media + "tone-440-2s.ogg' '" +
                                      media + "tone-440-1s-48k.flac'");
    // MP3 and WAVE files have decoders of their own; an Ogg file at the
    // output's rate needs FFmpeg but no resampler.
    EXPECT_EQ(report, "start:\n"
                      "init:\n"
                      "tone-440-2s.mp3:\n"
                      "tone-440-2s.wav:\n"
                      "tone-440-2s.ogg: libquibaudio-ffmpeg.so libavcodec libswresample\n"
                      "tone-440-1s-48k.flac: libquibaudio-ffmpeg.so libquibaudio-swr.so "
                      "libavcodec libswresample\n");
}

} // namespace
