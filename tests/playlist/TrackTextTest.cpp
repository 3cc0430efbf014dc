#include "playlist/TrackText.h"

#include "tests/tags/Bytes.h"
#include "tests/tags/TempDir.h"

#include <gtest/gtest.h>

using namespace quib;
using quibtest::Bytes;

namespace {

Bytes Id3v1(std::string_view artist, std::string_view title) {
    Bytes tag;
    tag.Fill(500, 0xFF).Text("TAG").Text(title).Fill(30 - title.size());
    tag.Text(artist).Fill(30 - artist.size()).Fill(65);
    return tag;
}

} // namespace

TEST(TrackText, ExtensionAndBareNameComeFromTheLastComponent) {
    struct Case {
        const char* path;
        const char* extension;
        const char* bare;
    };
    const Case cases[] = {
        {"/music/song.mp3", ".mp3", "song"}, {"/music/a.b.Ogg", ".Ogg", "a.b"},
        {"/music.d/song", "", "song"},       {"song.", ".", "song"},
        {"/music/.mp3", ".mp3", ""},         {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(BareName(c.path), c.bare) << c.path;
    }
}

TEST(TrackText, FormatNamesAreCaseSensitive) {
    const std::pair<const char*, const char*> cases[] = {
        {".mp3", "MP3"},        {".mp4", "MP4"},        {".wav", "WAV"},
        {".wma", "WMA"},        {".ogg", "OGG"},        {".MP3", ".::None::."},
        {".m4a", ".::None::."}, {".aac", ".::None::."}, {"", ".::None::."},
    };
    for (const auto& [extension, name] : cases)
        EXPECT_EQ(GetFormatName(extension), name) << extension;
}

TEST(TrackText, TitlesFromTagsOrTheFileName) {
    quibtest::TempDir dir;
    const std::string tagged = dir.Write("tagged.mp3", Id3v1("Band", "Song").Data());
    const std::string titleOnly = dir.Write("intro.mp3", Id3v1("", "Intro").Data());
    const std::string blankTag = dir.Write("blank.mp3", Id3v1("", "").Data());
    const std::string untagged = dir.Write("song.mp3", Bytes().Fill(500, 0xFF).Data());
    const std::string tiny = dir.Write("tiny.mp3", "abc");
    const std::string upper = dir.Write("song.MP3", Id3v1("Band", "Song").Data());
    const std::string cyrillic =
        dir.Write("ru.mp3", Id3v1("\xC0\xEB\xE8\xF1\xE0", "\xC4\xE0").Data());
    const std::string notOgg = dir.Write("noise.ogg", Bytes().Fill(600, 1).Data());
    const std::string notAsf = dir.Write("noise.wma", Bytes().Fill(600, 1).Data());
    const std::string wave = dir.Write("take 1.wav", "RIFF");
    const std::string dat = dir.Write("clip.DAT", "x");
    const std::string lowerDat = dir.Write("clip.dat", "x");
    const std::string m4a = dir.Write("tune.m4a", "x");

    const std::pair<std::string, std::string> cases[] = {
        {tagged, "Band - Song"},
        {titleOnly, " - Intro"},
        {blankTag, "blank"},
        {untagged, "song"},
        {tiny, "tiny"},
        {upper, ""},
        {cyrillic, "Алиса - Да"},
        {notOgg, "noise"},
        {notAsf, "noise"},
        {wave, "take 1"},
        {dat, "clip"},
        {lowerDat, ""},
        {m4a, ""},
        {dir.Path().string() + "/missing.mp3", ""},
        {dir.Path().string() + "/missing.wav", ""},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(GetTrackTitle(path), title) << path;
}

TEST(TrackText, FormatTime) {
    const std::pair<int, const char*> cases[] = {
        {0, "00:00"},       {59, "00:59"},      {225, "03:45"},        {3599, "59:59"},
        {3600, "01:00:00"}, {3725, "01:02:05"}, {360000, "100:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatTime(seconds), text) << seconds;
}

TEST(TrackText, FormatSizeUsesTheGivenSeparators) {
    const TNumberFormat plain{".", ""};
    const TNumberFormat english{".", ","};
    const TNumberFormat russian{",", "\u00A0"};
    struct Case {
        std::int64_t bytes;
        const TNumberFormat* format;
        const char* text;
    };
    const Case cases[] = {
        {0, &plain, "zero"},
        {5000, &plain, "zero"},   // 0.0048 shows as 0.00
        {131072, &plain, "0.13"}, // 0.125: halves round away from zero
        {3620000, &plain, "3.45"},
        {1048576, &english, "1.00"},
        {1048576LL * 1234 + 524288, &english, "1,234.50"},
        {1048576LL * 1234 + 524288, &russian, "1\u00A0234,50"},
        {1048576LL * 1234567, &english, "1,234,567.00"},
        {1048576LL * 999, &english, "999.00"},
        {3221225472LL, &english, "3,072.00"}, // 3 GiB stays positive
        {-1048576, &english, "-1.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSize(c.bytes, *c.format), c.text) << c.bytes;
}

TEST(TrackText, KilohertzRoundHalvesToEven) {
    const std::pair<int, const char*> cases[] = {
        {44100, "44"}, {22050, "22"}, {11025, "11"}, {48000, "48"},
        {44500, "44"}, {45500, "46"}, {0, "0"},      {96000, "96"},
    };
    for (const auto& [hz, text] : cases)
        EXPECT_EQ(FormatKHz(hz), text) << hz;
}

TEST(TrackText, DisplayLinesOfARecord) {
    TMusicInfo r;
    r.Time = "03:45";
    r.Title = "Artist - Song";
    r.Format = "MP3";
    r.ChannelInfo.freq = 44100;
    r.BitRate = 128;
    r.Size = "3.45";
    EXPECT_EQ(NowPlayingText(r), ".:: 03:45 :: Artist - Song :: MP3 :: 44 kHz, 128 ::.");
    EXPECT_EQ(ItemInfoText(r), ".::3.45 MB 44 Khz - 128 Kbps");
    r.ChannelInfo.freq = 22050;
    EXPECT_EQ(ItemInfoText(r), ".::3.45 MB 22 Khz - 128 Kbps");
}
