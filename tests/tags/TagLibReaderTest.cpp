/*
 * Checks the fields TagLibReader takes from sample media files, from files written on the spot by
 * TagLib and from tags built byte by byte. Read goes through a path, ReadBytes through memory plus
 * a name, and both hand back the filled TagFields. Written copies a bare sample into a TempDir,
 * lets TagLib change and save it, and returns the path; Id3v2Bytes supplies hand-made tags that
 * are placed before real audio. The last tests cover use from several threads, unreadable input
 * and damaged copies, where ending without a fault is the main demand.
 */
#include "tags/TagLibReader.h"

#include "tests/tags/Id3v2Bytes.h"
#include "tests/tags/TempDir.h"

#include <taglib/apetag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

using quib::TagFields;
using quib::TagLibReader;
using quibtest::Bytes;
using quibtest::Id3v2Bytes;

namespace {

const std::string kMedia = QUIB_TAG_MEDIA;

std::string Media(const std::string& name) {
    return kMedia + "/" + name;
}

// A file that cannot be opened gives an empty vector and no error.
std::vector<std::uint8_t> Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TagFields Read(const std::string& path) {
    TagLibReader reader;
    EXPECT_TRUE(reader.ReadFromFile(path)) << path;
    return reader.Fields;
}

TagFields ReadBytes(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    TagLibReader reader;
    EXPECT_TRUE(reader.ReadFromMemory(bytes, name)) << name;
    return reader.Fields;
}

// A copy of a tagless media file in dir, changed by TagLib's own writer.
template <typename File>
std::string Written(const quibtest::TempDir& dir, const std::string& base, const std::string& name,
                    const std::function<void(File&)>& change) {
    const std::string path = dir.Write(name, Slurp(Media(base)));
    // The false skips reading the audio properties. The file object is gone when the function
    // returns, so the reader later opens a finished file.
    File file(path.c_str(), false);
    change(file);
    EXPECT_TRUE(file.save()) << name;
    return path;
}

void ApeTag(TagLib::MPEG::File& file,
            const std::vector<std::pair<const char*, const char*>>& items) {
    TagLib::APE::Tag* ape = file.APETag(true);
    // Without the UTF8 argument TagLib would take the bytes as Latin-1 and garble Cyrillic values.
    for (const auto& [key, value] : items)
        ape->addValue(key, TagLib::String(value, TagLib::String::UTF8));
}

} // namespace

TEST(TagLibReader, ReadsEveryFieldOfEachKindOfTag) {
    struct Case {
        const char* file;
        bool yearAndComment;
        bool replayGain;
    };
    const Case cases[] = {
        {"fields-id3v23.mp3", true, true}, {"fields-id3v24.mp3", true, true},
        {"fields.flac", true, true},       {"fields.opus", true, true},
        {"fields.ogg", true, true},        {"fields.wv", true, true},
        {"fields.aiff", true, true},       {"fields.wav", true, false},
        {"fields.m4a", true, false},       {"fields.wma", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TagFields f = Read(Media(c.file));
        EXPECT_EQ(f.Title, "Песня");
        EXPECT_EQ(f.Artist, "Группа");
        EXPECT_EQ(f.Album, "Альбом");
        EXPECT_EQ(f.Genre, "Рок");
        EXPECT_EQ(f.Track, 7u);
        EXPECT_EQ(f.Year, c.yearAndComment ? 1999u : 0u);
        EXPECT_EQ(f.Comment, c.yearAndComment ? "Заметка" : "");
        // Fatal, because the next lines dereference the optional. It ends the whole test, so later
        // samples then go unchecked.
        ASSERT_EQ(f.TrackGain.has_value(), c.replayGain);
        if (c.replayGain) {
            EXPECT_DOUBLE_EQ(*f.TrackGain, -6.48);
            EXPECT_DOUBLE_EQ(f.TrackPeak.value_or(0), 0.988);
            EXPECT_DOUBLE_EQ(f.AlbumGain.value_or(0), 1.25);
            EXPECT_DOUBLE_EQ(f.AlbumPeak.value_or(0), 1.05);
        }
    }
}

TEST(TagLibReader, TagsFfmpegCannotWriteFromTagLibsWriter) {
    quibtest::TempDir dir;
    const std::string ape = Written<TagLib::MPEG::File>(dir, "bare.mp3", "ape.mp3", [](auto& f) {
        ApeTag(f, {{"Title", "Песня"}, {"Artist", "Группа"}, {"REPLAYGAIN_TRACK_GAIN", "-3.5 dB"}});
    });
    const std::string mp4 = Written<TagLib::MP4::File>(dir, "bare.m4a", "gain.m4a", [](auto& f) {
        f.tag()->setTitle("Song");
        // The four dashes open the name of a free-form MP4 item: a domain, then the item's own
        // name.
        f.tag()->setItem("----:com.apple.iTunes:replaygain_track_gain",
                         TagLib::StringList("-3.5 dB"));
    });
    // ID3v2.4's big-endian UTF-16, which has no byte order mark.
    const std::string utf16be =
        Written<TagLib::MPEG::File>(dir, "bare.mp3", "be.mp3", [](TagLib::MPEG::File& f) {
            auto* frame =
                new TagLib::ID3v2::TextIdentificationFrame("TIT2", TagLib::String::UTF16BE);
            frame->setText(TagLib::String("Песня", TagLib::String::UTF8));
            // The tag takes over the frame and frees it, so there is no delete.
            f.ID3v2Tag(true)->addFrame(frame);
        });
    // An MP3's ReplayGain in an APE tag beside its ID3v2 tag.
    const std::string both =
        Written<TagLib::MPEG::File>(dir, "bare.mp3", "both.mp3", [](TagLib::MPEG::File& f) {
            // Title and gain sit in different tags here, so the reader has to merge both to give
            // the expected pair.
            f.ID3v2Tag(true)->setTitle("Song");
            ApeTag(f, {{"REPLAYGAIN_TRACK_GAIN", "-3.5 dB"}});
        });
    struct Case {
        std::string path;
        const char* title;
        const char* artist;
        std::optional<double> gain;
    };
    const Case cases[] = {
        {ape, "Песня", "Группа", -3.5},
        {mp4, "Song", "", -3.5},
        {utf16be, "Песня", "", std::nullopt},
        {both, "Song", "", -3.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const TagFields f = Read(c.path);
        EXPECT_EQ(f.Title, c.title);
        EXPECT_EQ(f.Artist, c.artist);
        EXPECT_EQ(f.TrackGain, c.gain);
    }
}

TEST(TagLibReader, Id3v2TextEncodingsOfEveryVersion) {
    const auto audio = Slurp(Media("bare.mp3"));
    using quibtest::Raw;
    using quibtest::Utf16Be;
    using quibtest::Utf16Le;
    struct Case {
        const char* what;
        Bytes tag;
        const char* title;
        const char* artist;
    };
    // The number after the frame name is the ID3v2 encoding: 0 Latin-1, 1 UTF-16, 2 UTF-16
    // big-endian, 3 UTF-8. П is U+041F, so Utf16Le gives 1F 04 and Utf16Be 04 1F; without a byte
    // order mark under encoding 1 the reader has to settle the order some other way.
    const Case cases[] = {
        {"2.2 Latin-1",
         Id3v2Bytes(2).Text("TT2", 0, Raw("Bj\xF6rk")).Text("TP1", 0, Raw("Band")).Tag(), "Björk",
         "Band"},
        {"2.3 UTF-16 LE with BOM",
         Id3v2Bytes(3)
             .Text("TIT2", 1, Utf16Le(u"Песня", true))
             .Text("TPE1", 1, Utf16Le(u"Группа", true))
             .Tag(),
         "Песня", "Группа"},
        // TagLib drops these; the reader reads them itself.
        {"2.3 UTF-16 LE without BOM",
         Id3v2Bytes(3)
             .Text("TIT2", 1, Utf16Le(u"Песня", false))
             .Text("TPE1", 1, Utf16Le(u"Группа", false))
             .Tag(),
         "Песня", "Группа"},
        {"2.3 UTF-16 BE without BOM", Id3v2Bytes(3).Text("TIT2", 1, Utf16Be(u"Song", false)).Tag(),
         "Song", ""},
        {"2.3 UTF-16 BE with BOM", Id3v2Bytes(3).Text("TIT2", 1, Utf16Be(u"Песня", true)).Tag(),
         "Песня", ""},
        {"2.4 UTF-16 BE", Id3v2Bytes(4).Text("TIT2", 2, Utf16Be(u"Песня", false)).Tag(), "Песня",
         ""},
        {"2.4 UTF-8",
         Id3v2Bytes(4).Text("TIT2", 3, Raw("Песня")).Text("TPE1", 3, Raw("Группа")).Tag(), "Песня",
         "Группа"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = c.tag;
        file.Append(audio);
        const TagFields f = ReadBytes(file.Data(), "song.mp3");
        EXPECT_EQ(f.Title, c.title);
        EXPECT_EQ(f.Artist, c.artist);
    }
}

TEST(TagLibReader, ID3v1IsWindows1251AsInThePlayersOwnReader) {
    Bytes file;
    file.Append(Slurp(Media("bare.mp3")));
    // An ID3v1 tag is the last 128 bytes: 3 for the mark, 5 + 25 for the title, 8 + 22 for the
    // artist and 65 for the rest. The byte CF is П in Windows-1251 but Ï in Latin-1, so a wrong
    // code page shows at once.
    file.Text("TAG")
        .Text("\xCF\xE5\xF1\xED\xFF")
        .Fill(25)
        .Text("\xC3\xF0\xF3\xEF\xEF\xE0  ")
        .Fill(22);
    file.Fill(65);
    // Upper or mixed case in the extension must not matter, nor an empty name, when only the
    // content can tell the type.
    for (const char* name : {"song.MP3", "song.Mp3", ""}) {
        const TagFields f = ReadBytes(file.Data(), name);
        EXPECT_EQ(f.Title, "Песня") << name;
        EXPECT_EQ(f.Artist, "Группа") << name;
    }
}

TEST(TagLibReader, ReplayGainTextsAndImplausibleValues) {
    quibtest::TempDir dir;
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"-6.48 dB", -6.48}, {"+1.25 dB", 1.25}, {"2", 2.0},        {" -0.5dB ", -0.5},
        {"loud", {}},        {"dB -3", {}},      {"+70 dB", {}},    {"1e400", {}},
        {"nan", {}},         {"-60", -60.0},     {"-60.01 dB", {}},
    };
    for (const auto& [text, gain] : cases) {
        SCOPED_TRACE(text);
        const std::string path =
            Written<TagLib::MPEG::File>(dir, "bare.mp3", "gain.mp3", [text = text](auto& f) {
                ApeTag(f, {{"REPLAYGAIN_ALBUM_GAIN", text}, {"REPLAYGAIN_ALBUM_PEAK", text}});
            });
        const TagFields f = Read(path);
        EXPECT_EQ(f.AlbumGain, gain);
        // Peaks have their own range, 0 to 10: the text "-6.48 dB" is a gain but no peak, while
        // "2" is both. Testing gain first keeps an empty optional from being dereferenced.
        EXPECT_EQ(f.AlbumPeak, gain && *gain >= 0 && *gain <= 10 ? gain : std::nullopt);
    }
}

TEST(TagLibReader, OpusLoudnessInItsOwnFormIsReplayGain) {
    // Opus stores such gains in steps of 1/256 dB relative to -23 LUFS, so -2 dB is -512. Moving
    // to the -18 of ReplayGain adds 5: -2 + 5 = 3, and the album's 6 comes from +1.
    const TagFields f = Read(Media("r128.opus"));
    EXPECT_EQ(f.Title, "Loud");
    EXPECT_EQ(f.TrackGain, 3.0) << "-2 dB towards -23 LUFS is +3 dB towards -18";
    EXPECT_EQ(f.AlbumGain, 6.0);
}

TEST(TagLibReader, ReadersOnManyThreadsAtOnceReadWhatOneReads) {
    // The intake reads tags on a pool of threads, one reader per file.
    const std::vector<std::string> files = {
        Media("fields-id3v23.mp3"), Media("fields.flac"), Media("fields.opus"),
        Media("fields.m4a"),        Media("fields.wv"),   Media("fields.wma"),
    };
    std::vector<std::thread> threads;
    // One slot per thread, never resized while they run, so the threads write without a lock. The
    // counts are compared only after the joins.
    std::vector<int> wrong(8, 0);
    for (std::size_t t = 0; t < wrong.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                for (const auto& file : files) {
                    TagLibReader reader;
                    wrong[t] += !reader.ReadFromFile(file) || reader.Fields.Title != "Песня" ||
                                reader.Fields.Artist != "Группа";
                }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(wrong.size(), 0));
}

TEST(TagLibReader, WhatItCannotRead) {
    quibtest::TempDir dir;
    TagLibReader reader;
    EXPECT_FALSE(reader.ReadFromFile(dir.Write("notes.txt", "plain text, no tags")));
    EXPECT_FALSE(reader.ReadFromFile(dir.Write("noise.flac", std::string(4000, '\x55'))));
    EXPECT_FALSE(reader.ReadFromFile(dir.Path().string() + "/missing.mp3"));
    EXPECT_FALSE(reader.ReadFromFile(dir.Path().string()));
    reader.ReadFromMemory({}, "empty.mp3");
    EXPECT_TRUE(reader.Fields.Title.empty());
    EXPECT_FALSE(reader.Fields.TrackGain);
}

TEST(TagLibReader, DamagedCopiesOfEveryKindAreReadOrRefused) {
    // The fuzz target goes further; this keeps the common damage in every run.
    for (const char* name :
         {"fields-id3v23.mp3", "fields-id3v24.mp3", "fields.flac", "fields.opus", "fields.ogg",
          "fields.m4a", "fields.wv", "fields.wav", "fields.aiff", "fields.wma"}) {
        SCOPED_TRACE(name);
        const auto original = Slurp(Media(name));
        // An empty original would make size() - 1 wrap around and the modulo below divide by zero.
        // The fixed cuts also need samples of at least 300 bytes.
        ASSERT_FALSE(original.empty());
        for (std::size_t cut : {std::size_t(1), std::size_t(10), std::size_t(64), std::size_t(300),
                                original.size() / 3, original.size() - 1}) {
            std::vector<std::uint8_t> bytes(original.begin(), original.begin() + cut);
            TagLibReader().ReadFromMemory(bytes, name);
        }
        std::uint32_t seed = 12345;
        for (int flip = 0; flip < 60; ++flip) {
            std::vector<std::uint8_t> bytes = original;
            for (int i = 0; i < 8; ++i) {
                // Unsigned overflow wraps by definition and is part of the generator. The
                // remainder picks the position and the top byte is the mask: with seed 0x12345678
                // and a file of 4096 bytes or more, byte 0x678 is XORed with 0x12.
                seed = seed * 1664525u + 1013904223u;
                // Most of the tags sit in the first few kilobytes.
                bytes[seed % std::min<std::size_t>(bytes.size(), 4096)] ^= std::uint8_t(seed >> 24);
            }
            // Even rounds pass no name, so the type has to be found from the damaged content.
            TagLibReader().ReadFromMemory(bytes, flip % 2 ? name : "");
        }
    }
}
