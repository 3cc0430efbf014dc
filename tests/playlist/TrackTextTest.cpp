/*
 * Covers the text a track shows: its title, format name, time, size and frequency, and the display
 * lines joined from them. Title tests build small files in a temporary directory from raw tag
 * bytes, so the exact layout of each tag is under the test's control. A title comes from the ID3v1
 * tag first, then from other tags, and finally from the file name. A full-length ID3v1 text yields
 * to a longer ID3v2 text that continues it.
 */
#include "playlist/TrackText.h"

#include "tests/tags/Bytes.h"
#include "tests/tags/Id3v2Bytes.h"
#include "tests/tags/TempDir.h"

#include <gtest/gtest.h>

using namespace quib;
using quibtest::Bytes;

namespace {

// Builds 500 filler bytes and a 128-byte ID3v1 tag: 3 for the marker, 30 for the title, 30 for the
// artist and 65 for the remaining fields. The tag stores the title before the artist, the reverse
// of the parameters. Neither text may exceed 30 bytes, or the unsigned subtraction wraps round to
// a huge fill.
Bytes Id3v1(std::string_view artist, std::string_view title) {
    Bytes tag;
    tag.Fill(500, 0xFF).Text("TAG").Text(title).Fill(30 - title.size());
    tag.Text(artist).Fill(30 - artist.size()).Fill(65);
    return tag;
}

// An ID3v2.3 tag with UTF-16 texts before 500 bytes of frame-sync noise.
Bytes Id3v2(std::u16string_view artist, std::u16string_view title) {
    quibtest::Id3v2Bytes tag(3);
    // An empty text leaves its frame out altogether, so a file without an artist frame can be
    // tested.
    if (!artist.empty())
        tag.Text("TPE1", 1, quibtest::Utf16Le(artist, true));
    if (!title.empty())
        tag.Text("TIT2", 1, quibtest::Utf16Le(title, true));
    Bytes file = tag.Tag();
    file.Fill(500, 0xFF);
    return file;
}

} // namespace

// A dot in a directory name is no extension, so "/music.d/song" has none. The last dot decides:
// "a.b.Ogg" splits into "a.b" and ".Ogg". A name that is nothing but an extension has an empty
// bare name.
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
    // Without a codec name, an unknown extension gives the placeholder, and ".MP3" counts as
    // unknown.
    for (const auto& [extension, name] : cases)
        EXPECT_EQ(GetFormatName(extension), name) << extension;
    // The five keep their names whatever the codec; the others take its name.
    const std::pair<const char*, const char*> withCodec[] = {
        {".mp3", "MP3"}, {".ogg", "OGG"}, {".mp4", "MP4"},  {".wav", "WAV"},
        {".wma", "WMA"}, {".MP3", "AAC"}, {".flac", "AAC"}, {".m4a", "AAC"},
    };
    for (const auto& [extension, name] : withCodec)
        EXPECT_EQ(GetFormatName(extension, "AAC"), name) << extension;
}

TEST(TrackText, TitlesFromTagsOrTheFileName) {
    quibtest::TempDir dir;
    const std::string tagged = dir.Write("tagged.mp3", Id3v1("Band", "Song").Data());
    const std::string titleOnly = dir.Write("intro.mp3", Id3v1("", "Intro").Data());
    const std::string blankTag = dir.Write("blank.mp3", Id3v1("", "").Data());
    const std::string untagged = dir.Write("song.mp3", Bytes().Fill(500, 0xFF).Data());
    // Three bytes are fewer than the 128 of an ID3v1 tag, so a reader that seeks back from the end
    // has to cope with a short file.
    const std::string tiny = dir.Write("tiny.mp3", "abc");
    const std::string upper = dir.Write("song.MP3", Id3v1("Band", "Song").Data());
    // Windows-1251 bytes for "Алиса" and "Да", which must come out as UTF-8.
    const std::string cyrillic =
        dir.Write("ru.mp3", Id3v1("\xC0\xEB\xE8\xF1\xE0", "\xC4\xE0").Data());
    const std::string notOgg = dir.Write("noise.ogg", Bytes().Fill(600, 1).Data());
    const std::string notAsf = dir.Write("noise.wma", Bytes().Fill(600, 1).Data());
    const std::string wave = dir.Write("take 1.wav", "RIFF");
    const std::string dat = dir.Write("clip.DAT", "x");
    const std::string lowerDat = dir.Write("clip.dat", "x");
    const std::string m4a = dir.Write("tune.m4a", "x");
    // The bare name of ".mp3" is empty, so the title falls back to the whole file name.
    const std::string hidden = dir.Write(".mp3", Bytes().Fill(500, 0xFF).Data());
    const std::string id3v2Only = dir.Write("v2.mp3", Id3v2(u"Группа", u"Песня").Data());
    Bytes v1AndV2 = Id3v2(u"Other", u"Title");
    // ID3v1 is found in the last 128 bytes of a file, so its tag must be appended last.
    v1AndV2.Append(Id3v1("Band", "Song"));
    const std::string both = dir.Write("both.mp3", v1AndV2.Data());
    // A blank ID3v1 tag must not hide the ID3v2 title behind it. With no artist the separator
    // stays, which gives " - Intro".
    Bytes blankV1 = Id3v2(u"", u"Intro");
    blankV1.Append(Id3v1("", ""));
    const std::string blankV1WithV2 = dir.Write("blank1.mp3", blankV1.Data());

    // A missing file gives an empty title, not its bare name, while an existing file without
    // usable tags gives the bare name.
    const std::pair<std::string, std::string> cases[] = {
        {tagged, "Band - Song"},
        {titleOnly, " - Intro"},
        {blankTag, "blank"},
        {untagged, "song"},
        {tiny, "tiny"},
        {upper, "Band - Song"}, // TagLib reads the ID3v1 tag the own reader skipped
        {cyrillic, "Алиса - Да"},
        {notOgg, "noise"},
        {notAsf, "noise"},
        {wave, "take 1"},
        {dat, "clip"},
        {lowerDat, "clip"},
        {m4a, "tune"},
        {hidden, ".mp3"},
        {id3v2Only, "Группа - Песня"},
        {both, "Band - Song"}, // the own reader's ID3v1 first
        {blankV1WithV2, " - Intro"},
        {dir.Path().string() + "/missing.mp3", ""},
        {dir.Path().string() + "/missing.wav", ""},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(GetTrackTitle(path), title) << path;
}

TEST(TrackText, AnID3v1TextCutAt30CharactersGivesWayToTheTextItWasCutFrom) {
    quibtest::TempDir dir;
    struct Case {
        // The ID3v1 texts are raw bytes, one per character, so that the 30-byte limit can be hit
        // exactly; the ID3v2 texts are UTF-16.
        std::string_view v1Artist, v1Title;
        std::u16string_view v2Artist, v2Title;
        const char* title;
    };
    // "Thirty Characters Are Not Enou" is exactly 30 characters long and its ID3v2 text starts
    // with it, so the longer text wins. "Cut right after a blank, see?" has 29, because the 30th
    // was the trimmed blank. "Song" also begins its longer text, but at 4 characters it cannot
    // have been cut. Artist and title are judged separately: a cut artist is replaced beside an
    // uncut title.
    const Case cases[] = {
        {"Band", "Thirty Characters Are Not Enou", u"Band",
         u"Thirty Characters Are Not Enough Here", "Band - Thirty Characters Are Not Enough Here"},
        // Cut just after a blank, which the ID3v1 reader trims.
        {"Band", "Cut right after a blank, see?", u"Band", u"Cut right after a blank, see? It is",
         "Band - Cut right after a blank, see? It is"},
        // Windows-1251 in ID3v1, UTF-16 in ID3v2, cut after a blank too.
        {"\xC3\xF0\xF3\xEF\xEF\xE0",
         "\xCE\xF7\xE5\xED\xFC\x20\xE4\xEB\xE8\xED\xED\xEE\xE5\x20\xED\xE0\xE7\xE2\xE0\xED"
         "\xE8\xE5\x20\xEF\xE5\xF1\xED\xE8\x2C",
         u"Группа", u"Очень длинное название песни, длиннее тридцати",
         "Группа - Очень длинное название песни, длиннее тридцати"},
        {"An Artist With A Long Long Nam", "Song", u"An Artist With A Long Long Name", u"Song",
         "An Artist With A Long Long Name - Song"},
        // Not cut: a short ID3v1 text, or an ID3v2 text that goes another way.
        {"Band", "Song", u"Band", u"Song (Extended Version)", "Band - Song"},
        {"Band", "Thirty Characters Are Not Enou", u"Band", u"Thirty Characters Are Not Even More",
         "Band - Thirty Characters Are Not Enou"},
        {"Band", "Thirty Characters Are Not Enou", u"Band", u"Thirty Characters Are Not Enou",
         "Band - Thirty Characters Are Not Enou"},
        {"Band", "Thirty Characters Are Not Enou", u"", u"",
         "Band - Thirty Characters Are Not Enou"},
    };
    for (const auto& c : cases) {
        Bytes file = Id3v2(c.v2Artist, c.v2Title);
        // Adding the ID3v1 tag after the ID3v2 part gives one file with both, the ID3v1 tag again
        // in the last 128 bytes.
        file.Append(Id3v1(c.v1Artist, c.v1Title));
        EXPECT_EQ(GetTrackTitle(dir.Write("cut.mp3", file.Data())), c.title) << c.v1Title;
    }
}

// Hours appear from 3600 seconds on: 3599 is "59:59" and 3600 is "01:00:00". Two digits are a
// minimum, so 100 hours widen the field.
TEST(TrackText, FormatTime) {
    const std::pair<int, const char*> cases[] = {
        {0, "00:00"},       {59, "00:59"},      {225, "03:45"},        {3599, "59:59"},
        {3600, "01:00:00"}, {3725, "01:02:05"}, {360000, "100:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatTime(seconds), text) << seconds;
}

// Sizes are in units of 1048576 bytes with two decimals: 3620000 bytes are 3.452, shown as 3.45. A
// size that would read 0.00 becomes the word "zero". Separators come from the style passed in, so
// the result does not depend on the machine's locale.
TEST(TrackText, FormatSizeUsesTheGivenSeparators) {
    const NumberStyle plain{".", ""};
    const NumberStyle english{".", ","};
    const NumberStyle russian{",", "\u00A0"};
    struct Case {
        std::int64_t bytes;
        const NumberStyle* format;
        const char* text;
    };
    // The LL suffix keeps the products in 64 bits; 1048576 * 1234567 does not fit in a 32-bit int.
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

// A half goes to the even neighbour: 44.5 becomes 44, but 45.5 becomes 46.
TEST(TrackText, KilohertzRoundHalvesToEven) {
    const std::pair<int, const char*> cases[] = {
        {44100, "44"}, {22050, "22"}, {11025, "11"}, {48000, "48"},
        {44500, "44"}, {45500, "46"}, {0, "0"},      {96000, "96"},
    };
    for (const auto& [hz, text] : cases)
        EXPECT_EQ(FormatKHz(hz), text) << hz;
}

// The two lines spell the unit differently, "kHz" and "Khz", and both spellings are pinned. Size
// is already formatted text, to which the item line adds "MB".
TEST(TrackText, DisplayLinesOfARecord) {
    MusicInfo r;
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
