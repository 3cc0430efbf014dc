/*
 * Follows ReplayGain from the tags in a file, through the factor computed from them, to the
 * loudness that is really played. The environment creates small files with known tags in several
 * formats and starts a null device with a manual clock. The first two tests check tag reading and
 * factor arithmetic on their own; the last joins them through the engine's streamGain option and
 * measures captured output. Levels are compared in dB against the same file played without gain,
 * so differences between codecs cancel out.
 */
#include "playback/ReplayGain.h"
#include "playback/PlayerEngine.h"
#include "tags/ReplayGainTags.h"

#include "platform/audio/quibaudio_null.h"

#include <gtest/gtest.h>

#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace quib;

namespace {

namespace fs = std::filesystem;

const fs::path kMedia = fs::path(QUIB_BINARY_DIR) / "test-media" / "replaygain";
// The bar separates the expressions for the two channels, so the string must stay inside double
// quotes in the shell command. An amplitude of 0.25 leaves room for the +3 dB case, which raises
// it to about 0.35, without reaching full scale.
const std::string kTone = "aevalsrc=0.25*sin(2*PI*440*t)|0.25*sin(2*PI*440*t):s=44100:d=1";

// Made once per run under a private name and renamed into place (tests run in parallel).
void MakeTagged(const std::string& name, const std::string& args) {
    const fs::path out = kMedia / name;
    // An existing file is kept as it is, so edited tag arguments have no effect until the old file
    // is removed.
    if (fs::exists(out))
        return;
    const fs::path scratch =
        kMedia / (out.stem().string() + "." + std::to_string(getpid()) + out.extension().string());
    const std::string command = "ffmpeg -loglevel error -y -f lavfi -i \"" + kTone + "\" " + args +
                                " '" + scratch.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    fs::rename(scratch, out);
}

// The album tags are added in a second step with TagLib, as freeform items, after ffmpeg has
// written the audio. Both steps work on the private name, so a file without its tags is never
// visible under the final one.
void MakeFreeformMp4(const std::string& name) {
    const fs::path out = kMedia / name;
    if (fs::exists(out))
        return;
    const fs::path scratch = kMedia / (std::to_string(getpid()) + "-" + name);
    const std::string command = "ffmpeg -loglevel error -y -f lavfi -i \"" + kTone +
                                "\" -c:a aac '" + scratch.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    {
        TagLib::MP4::File file(scratch.c_str());
        ASSERT_TRUE(file.isValid());
        file.tag()->setItem("----:com.apple.iTunes:replaygain_album_gain",
                            TagLib::StringList("-4.50 dB"));
        file.tag()->setItem("----:com.apple.iTunes:replaygain_album_peak",
                            TagLib::StringList("0.700000"));
        ASSERT_TRUE(file.save());
    }
    fs::rename(scratch, out);
}

class Fixtures : public ::testing::Environment {
public:
    void SetUp() override {
        fs::create_directories(kMedia);
        MakeTagged("minus6.flac", "-metadata REPLAYGAIN_TRACK_GAIN='-6.00 dB' "
                                  "-metadata REPLAYGAIN_TRACK_PEAK=0.25");
        // The tagged peak of 0.9 is far above the tone's real level. Any limiting seen with this
        // file therefore comes from the tag and not from the samples.
        MakeTagged("plus3.mp3", "-c:a libmp3lame -b:a 192k -id3v2_version 4 "
                                "-metadata REPLAYGAIN_TRACK_GAIN='+3.00 dB' "
                                "-metadata REPLAYGAIN_TRACK_PEAK=0.9 "
                                "-metadata REPLAYGAIN_ALBUM_GAIN='-1.00 dB'");
        MakeTagged("vorbis.ogg", "-c:a libvorbis -metadata replaygain_album_gain='+2.5 dB' "
                                 "-metadata replaygain_album_peak=0.5");
        MakeTagged("ape.wv", "-c:a wavpack -metadata REPLAYGAIN_TRACK_GAIN='-2.50 dB'");
        MakeTagged("untagged.wav", "");
        MakeFreeformMp4("freeform.m4a");
        ASSERT_TRUE(BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr));
        ASSERT_TRUE(QuibNull_SetManualClock(1));
    }
    void TearDown() override { BASS_Free(); }
};

const auto* const kFixtures = ::testing::AddGlobalTestEnvironment(new Fixtures);

std::string Media(const std::string& name) {
    return (kMedia / name).string();
}

TEST(ReplayGainTags, EveryTagKindIsRead) {
    const struct {
        const char* file;
        ReplayGainTags tags;
    } cases[] = {
        {"minus6.flac", {-6.0f, 0.25f, {}, {}}},
        {"plus3.mp3", {3.0f, 0.9f, -1.0f, {}}},
        {"vorbis.ogg", {{}, {}, 2.5f, 0.5f}},
        {"ape.wv", {-2.5f, {}, {}, {}}},
        {"freeform.m4a", {{}, {}, -4.5f, 0.7f}},
        {"untagged.wav", {}},
        {"no-such-file.mp3", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadReplayGainTags(Media(c.file)), c.tags) << c.file;
}

TEST(ReplayGainFactor, ModesFallBackPreampAndDefaultAndPeakLimit) {
    const ReplayGainTags both{-6.0f, 0.5f, 2.0f, 0.9f};
    const ReplayGainTags trackOnly{-6.0f, 0.5f, {}, {}};
    const ReplayGainTags none{};
    using M = ReplayGainMode;
    const struct {
        ReplayGainTags tags;
        ReplayGainSettings settings;
        float db;
    } cases[] = {
        {both, {M::Off, 5, 5, true}, 0},
        {both, {M::Track, 0, 0, true}, -6},
        {both, {M::Album, 0, 0, false}, 2},
        {both, {M::Album, 0, 0, true}, 20 * std::log10(1 / 0.9f)},
        {trackOnly, {M::Album, 0, 0, true}, -6},
        {both, {M::Track, 4, 0, true}, -2},
        {both, {M::Track, 14, 0, true}, 20 * std::log10(2.0f)},
        {none, {M::Track, 6, -3, true}, -3},
        {{30.0f, {}, {}, {}}, {M::Track, 0, 0, false}, 20 * std::log10(kMaxReplayGainFactor)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(20 * std::log10(ReplayGainFactor(c.tags, c.settings)), c.db, 0.001) << c.db;
}

struct QuietHost : PlayerHost {
    void SetSeekBarMax(std::uint32_t) override {}
    std::string CurrentNowPlayingText() override { return {}; }
    void SetInfoBar(int, const std::string&, int) override {}
    void RepaintCurrentList() override {}
    void ProcessMessages() override {}
    void PostTrackEnd(QuibHandle) override {}
    void WaitRampStep() override {}
};

// Drops the handler and never ticks, so a fade that was started would not finish. That is enough
// here because the playback test sets the cross-fade to 0.
struct IdleTimer : IntervalTimer {
    void SetInterval(int) override {}
    void SetEnabled(bool) override {}
    bool Enabled() const override { return false; }
    void SetHandler(std::function<void()>) override {}
};

// The RMS level in dB of the mix of `file` played by the player, after its first 0.1 s.
double PlayedLevelDb(PlayerEngine& engine, PlayerChannel& player, const std::string& file) {
    // Capture starts before PlayFile so that the first rendered frame is included. 22050 frames
    // are half a second, which fits in the one-second tone.
    QuibNull_StartCapture(22050);
    EXPECT_TRUE(engine.PlayFile(Media(file)));
    QuibNull_Render(22050);
    std::vector<float> out(44100);
    // TakeCapture returns a count of frames, while the buffer holds two interleaved samples per
    // frame, hence the factor of 2.
    out.resize(size_t(QuibNull_TakeCapture(out.data(), 22050)) * 2);
    double sum = 0;
    // 8820 samples are 4410 stereo frames, the 0.1 s left out of the measurement. The divisor
    // below must leave out the same number.
    for (size_t i = 8820; i < out.size(); ++i)
        sum += double(out[i]) * out[i];
    BASS_ChannelStop(player.Channel);
    // The sum holds squares, so 10 times the logarithm of their mean equals 20 times that of the
    // RMS value, with no square root needed.
    return 10 * std::log10(sum / double(out.size() - 8820));
}

TEST(ReplayGainPlayback, TaggedGainsAreHeardAndThePeakLimitsTheLoudOne) {
    PlayerChannel player;
    QuietHost host;
    PlayerEngine engine(player, host, std::make_unique<IdleTimer>());
    ReplayGainSettings settings;
    PlayerEngine::Options options;
    options.crossFadeMs = 0; // the previous track must not sound in the measured mix
    // settings is captured by reference and the function is called for each new stream, so the
    // changes made below take effect at the next PlayFile without another SetOptions call.
    options.streamGain = [&settings](const std::string& file) {
        return ReplayGainFactor(ReadReplayGainTags(file), settings);
    };
    engine.SetOptions(options);
    // The reference levels rely on the default settings applying no gain, so both must be measured
    // before the mode is changed.
    const double flacPlain = PlayedLevelDb(engine, player, "minus6.flac");
    const double mp3Plain = PlayedLevelDb(engine, player, "plus3.mp3");
    settings.mode = ReplayGainMode::Track;
    EXPECT_NEAR(PlayedLevelDb(engine, player, "minus6.flac") - flacPlain, -6.0, 0.05);
    // +3 dB is a factor of about 1.41, which with a peak of 0.9 would exceed 1. The factor is held
    // at 1 / 0.9, about 0.92 dB; with preventClipping off, the full 3 dB is heard.
    EXPECT_NEAR(PlayedLevelDb(engine, player, "plus3.mp3") - mp3Plain, 20 * std::log10(1 / 0.9),
                0.05)
        << "limited by its peak";
    settings.preventClipping = false;
    EXPECT_NEAR(PlayedLevelDb(engine, player, "plus3.mp3") - mp3Plain, 3.0, 0.05);
    settings.defaultGainDb = -10;
    const double untaggedPlain = [&] {
        // The mode has to go back to Off for this reference, or the default gain of -10 dB would
        // already be in it and the difference would come out as 0.
        settings.mode = ReplayGainMode::Off;
        return PlayedLevelDb(engine, player, "untagged.wav");
    }();
    settings.mode = ReplayGainMode::Album;
    EXPECT_NEAR(PlayedLevelDb(engine, player, "untagged.wav") - untaggedPlain, -10.0, 0.05);
    BASS_StreamFree(player.Channel);
}

} // namespace
