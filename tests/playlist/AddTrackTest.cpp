/*
 * Checks what adding files does to a PlayListModel: the record made for each track, the visible
 * line, the track count and the hook that reports it. The audio library runs on a null device
 * because files are opened and measured but not played. Single adds go through AddTrack with an
 * explicit index, and batches through AddTracks and AddDroppedFiles, which must leave the same
 * tracks in the same order. The last test reads two of the media files with the tag readers
 * directly.
 */
#include "playlist/AddTrack.h"

#include "playlist/DropFiles.h"
#include "playlist/TrackIntake.h"
#include "playlist/TrackText.h"
#include "tags/OggVorbisTagReader.h"
#include "tags/TextCodec.h"
#include "tags/WmaTagReader.h"
#include "tests/playlist/TaggedMedia.h"
#include "tests/tags/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace quib;

namespace {

const std::string kMedia = QUIB_PLAYLIST_MEDIA;

std::string Media(const std::string& name) {
    return kMedia + "/" + name;
}

class AudioLibrary : public testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(BASS_Init(QUIB_DEVICE_NULL, 44100, 0, nullptr, nullptr))
            << QuibAudio_LastError();
    }
    void TearDown() override { BASS_Free(); }
};
testing::Environment* const kAudio = testing::AddGlobalTestEnvironment(new AudioLibrary);

PlayListModel ModelWithPlainNumbers() {
    PlayListModel model;
    // Fixed separators keep size texts such as "0.16 MB" the same whatever the locale of the
    // machine.
    model.NumberFormat = {".", ","};
    return model;
}

// Appends by passing the current count as the index, then returns the record stored there. The
// result refers into the model, so the model must outlive it; read what is needed before adding
// more tracks.
const MusicInfo& Added(PlayListModel& model, const std::string& name) {
    const int before = model.Count();
    AddTrack(model, Media(name), before);
    EXPECT_EQ(model.Count(), before + 1) << name << " was not added";
    return model.PlayListData[model.CurrentPlayList()][before];
}

} // namespace

TEST(AddTrack, MeasuresRealFilesOfEachKind) {
    struct Case {
        const char* name;
        const char* title;
        const char* format;
        unsigned hz;
        int minKbps, maxKbps;
        const char* time;
    };
    // Bit rates are ranges because they depend on the encoder, though half.wav follows from its
    // format: 22050 Hz x 16 bits x 2 channels is 705.6 kbit/s. Files without tags take their name
    // without the extension as title. clip.mp4 and CLIP.MP4 differ in format text because the
    // extension is matched by case, and the capital one is named after its codec.
    const Case cases[] = {
        {"tagged.mp3", "Группа - Песня", "MP3", 44100, 120, 140, "00:03"},
        {"plain.mp3", "plain", "MP3", 44100, 120, 140, "00:03"},
        {"tagged.ogg", "Группа - Песня", "OGG", 44100, 20, 60, "00:03"},
        {"tagged.wma", "Band - Song", "WMA", 44100, 120, 160, "00:03"},
        {"half.wav", "half", "WAV", 22050, 700, 720, "00:03"},
        {"raw.aac", "raw", "AAC", 44100, 110, 150, "00:03"},
        {"tune.m4a", "tune", "AAC", 44100, 110, 150, "00:03"},
        {"clip.mp4", "clip", "MP4", 44100, 110, 150, "00:03"},
        {"CLIP.MP4", "CLIP", "AAC", 44100, 110, 150, "00:03"},
        {"tagged.flac", "Группа - Песня", "FLAC", 44100, 100, 400, "00:03"},
        {"tagged.opus", "Группа - Песня", "Opus", 48000, 50, 90, "00:03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayListModel model = ModelWithPlainNumbers();
        const MusicInfo& r = Added(model, c.name);
        EXPECT_EQ(r.FileName, Media(c.name));
        EXPECT_EQ(r.Title, c.title);
        EXPECT_EQ(r.Format, c.format);
        EXPECT_EQ(r.ChannelInfo.freq, c.hz);
        EXPECT_GE(r.BitRate, c.minKbps);
        EXPECT_LE(r.BitRate, c.maxKbps);
        EXPECT_EQ(r.Time, c.time);
        EXPECT_FALSE(r.Size.empty());
        // The visible lines are kept apart from the records, so both are checked; an add that
        // updated just one would leave the list and its data out of step.
        EXPECT_EQ(model.Lines(0), std::vector<std::string>{c.title});
    }
}

TEST(AddTrack, TitlesFromEveryKindOfTagAndFormatsFromTheCodec) {
    quibtest::TempDir dir;
    std::vector<quibtest::TaggedCase> cases(std::begin(quibtest::kTaggedCases),
                                            std::end(quibtest::kTaggedCases));
    const std::string ape = quibtest::ApeTaggedMp3(dir, kMedia);
    // The case stores a bare pointer into ape, so that string must stay alive and unchanged while
    // cases is in use.
    cases.push_back({ape.c_str(), "Группа - Песня", "MP3"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        PlayListModel model = ModelWithPlainNumbers();
        // The APE file lies in the temporary directory and has an absolute path, which is used as
        // it is; the other names are relative to the media directory.
        const std::string path = c.file[0] == '/' ? c.file : Media(c.file);
        AddTrack(model, path, 0);
        ASSERT_EQ(model.Count(), 1);
        EXPECT_EQ(model.PlayListData[0][0].Title, c.title);
        EXPECT_EQ(model.PlayListData[0][0].Format, c.format);
        EXPECT_EQ(model.Lines(0), std::vector<std::string>{c.title});
    }
}

TEST(AddTrack, RoundsTheDurationHalfAwayFromZero) {
    PlayListModel model = ModelWithPlainNumbers();
    EXPECT_EQ(Added(model, "ten-four.wav").Time, "00:10");
    // 10.5 s must become 11. Rounding halves to the nearest even number would give 10, and so
    // would cutting off the fraction, while the 10.4 s file above gives 10 either way.
    EXPECT_EQ(Added(model, "ten-five.wav").Time, "00:11");
    // 8000 Hz mono 16-bit: 166478 bytes over 10.4 s are 128.06 kbit/s, plus 0.5.
    EXPECT_EQ(model.PlayListData[0][0].BitRate, 129);
    // The size is in units of 1024 x 1024 bytes: 166478 / 1048576 is 0.159, shown as 0.16.
    EXPECT_EQ(ItemInfoText(model.PlayListData[0][0]), ".::0.16 MB 8 Khz - 129 Kbps");
}

TEST(AddTrack, ChoosesTheOpenerByCaseSensitiveExtension) {
    // An MP3 stream under other names: the format openers refuse it, the
    // general one (every other extension, other letter cases included) takes it.
    quibtest::TempDir dir;
    std::ifstream in(Media("plain.mp3"), std::ios::binary);
    const std::vector<std::uint8_t> mp3((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
    // The content is the same in each case, so the name alone decides. a.wma is refused while
    // a.Wma is accepted, and a name with no extension also goes to the general opener.
    const std::pair<const char*, bool> cases[] = {
        {"a.aac", false}, {"a.m4a", false}, {"a.mp4", false}, {"a.wma", false}, {"a.AAC", true},
        {"a.M4A", true},  {"a.MP4", true},  {"a.Wma", true},  {"a.mp3", true},  {"a", true},
    };
    for (const auto& [name, added] : cases) {
        PlayListModel model = ModelWithPlainNumbers();
        AddTrack(model, dir.Write(name, mp3), 0);
        EXPECT_EQ(model.Count(), added ? 1 : 0) << name;
    }
}

TEST(AddTrack, MissingFilesChangeNothingAndUnopenableOnesOnlyTheSize) {
    PlayListModel model = ModelWithPlainNumbers();
    int hooks = 0;
    model.OnTrackAdded = [&](int) { ++hooks; };
    AddTrack(model, Media("missing.mp3"), 0);
    // A directory is treated like a missing file: it is refused before a record is created.
    AddTrack(model, kMedia, 0);
    EXPECT_EQ(model.PlayListData[0].Size(), 0) << "not even a record was made";

    AddTrack(model, Media("text.mp3"), 0);
    EXPECT_EQ(model.Count(), 0);
    // The record is created and its size filled in before the audio is opened, so a failed open
    // leaves it in the table. Count stays 0 and FileName empty, which means the number of records
    // can exceed the number of tracks.
    EXPECT_EQ(model.PlayListData[0][0].Size, "zero");
    EXPECT_EQ(model.PlayListData[0][0].FileName, "");
    EXPECT_EQ(hooks, 0);
}

TEST(AddTrack, AppendsToTheCurrentPlaylistAndCallsTheHookWithTheCount) {
    PlayListModel model = ModelWithPlainNumbers();
    model.AddPlayList();
    model.SetCurrentPlayList(1);
    std::vector<int> counts;
    model.OnTrackAdded = [&](int count) { counts.push_back(count); };
    AddTrack(model, Media("plain.mp3"), 0);
    AddTrack(model, Media("text.mp3"), 1);
    // Index 1 is used again because text.mp3 could not be opened and did not raise the count. The
    // half-filled record it left there is overwritten by half.wav.
    AddTrack(model, Media("half.wav"), 1);
    EXPECT_EQ(model.Lines(1), (std::vector<std::string>{"plain", "half"}));
    EXPECT_EQ(model.Count(0), 0);
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
    EXPECT_EQ(model.PlayListData[1][1].FileName, Media("half.wav"));

    AddTrack(model, Media("plain.mp3"), 7);
    EXPECT_EQ(model.Count(), 2) << "an Index beyond the table adds nothing";

    // A drop stores its files in order; the hook runs for the batch with the count after it.
    counts.clear();
    AddDroppedFiles(model, {Media("plain.mp3"), Media("text.mp3"), Media("half.wav")}, nullptr);
    EXPECT_EQ(model.Lines(1), (std::vector<std::string>{"plain", "half", "plain", "half"}));
    // The batch adds two of its three files to the two already present, so the hook runs once with
    // 4. The file that cannot be opened leaves no gap between its neighbours.
    EXPECT_EQ(counts, (std::vector<int>{4}));
    EXPECT_EQ(model.PlayListData[1][3].FileName, Media("half.wav"));
}

TEST(AddTrack, ManyFilesAtOnceGiveWhatAddingThemOneByOneGives) {
    std::vector<std::string> files;
    // Good, unopenable and missing files alternate through 60 entries, of which 36 are added. A
    // batch that lost its place after a failure, or stored results in the order they were
    // finished, would differ from the sequential list.
    for (int round = 0; round < 12; ++round)
        for (const char* name : {"plain.mp3", "text.mp3", "half.wav", "missing.ogg", "tagged.ogg"})
            files.push_back(Media(name));
    PlayListModel oneByOne = ModelWithPlainNumbers();
    for (const std::string& file : files)
        AddTrack(oneByOne, file, oneByOne.Count());

    PlayListModel atOnce = ModelWithPlainNumbers();
    std::vector<int> counts;
    atOnce.OnTrackAdded = [&](int count) { counts.push_back(count); };
    AddTracks(atOnce, files, [] {});
    ASSERT_EQ(atOnce.Count(), oneByOne.Count());
    EXPECT_EQ(atOnce.Lines(0), oneByOne.Lines(0));
    for (int i = 0; i < atOnce.Count(); ++i) {
        const MusicInfo& a = atOnce.PlayListData[0][i];
        const MusicInfo& b = oneByOne.PlayListData[0][i];
        EXPECT_EQ(a.FileName, b.FileName);
        EXPECT_EQ(a.Title, b.Title);
        EXPECT_EQ(a.Time, b.Time);
        EXPECT_EQ(a.Format, b.Format);
        EXPECT_EQ(a.BitRate, b.BitRate);
        EXPECT_EQ(a.ChannelInfo.freq, b.ChannelInfo.freq);
        EXPECT_EQ(a.Size, b.Size);
    }
    ASSERT_FALSE(counts.empty());
    // The number of hook calls is left open, since a batch may report in several portions. What
    // must hold is that the count never goes down and ends at the total.
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(counts.back(), atOnce.Count()) << "the hook ends with the final count";
}

TEST(AddTrack, TheTagReadersAgreeWithFfmpegsFiles) {
    OggVorbisTagReader ogg;
    ASSERT_TRUE(ogg.ReadFromFile(Media("tagged.ogg")));
    EXPECT_EQ(ogg.Channels, 2);
    EXPECT_EQ(ogg.SampleRate, 44100);
    EXPECT_NEAR(ogg.Duration(), 3.0, 0.05);
    EXPECT_TRUE(ogg.Valid());

    WmaTagReader wma;
    ASSERT_TRUE(wma.ReadFromFile(Media("tagged.wma")));
    EXPECT_TRUE(wma.Valid);
    // The WMA reader keeps its strings in UTF-16, so they are converted before being compared with
    // the UTF-8 literals.
    EXPECT_EQ(Utf16ToUtf8(wma.Title), "Song");
    EXPECT_EQ(Utf16ToUtf8(wma.Artist), "Band");
}
