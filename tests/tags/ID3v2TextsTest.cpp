/*
 * Checks the title and artist that Id3v2Texts finds in tags built by Id3v2Bytes, across versions
 * 2.2 to 2.4, their text encodings and their frame flags. The first test covers tags that are read
 * to the end, including frames that have to be passed over. The second covers input that is
 * foreign or damaged, where the return value and the title are checked separately.
 */
#include "tags/Id3v2Texts.h"

#include "tests/tags/Id3v2Bytes.h"

#include <gtest/gtest.h>

using quib::Id3v2Texts;
using quibtest::Bytes;
using quibtest::Id3v2Bytes;
using quibtest::Raw;
using quibtest::Utf16Be;
using quibtest::Utf16Le;

namespace {

// Puts the encoding byte in front of the text, for frames that are built with Frame because they
// need flags.
std::vector<std::uint8_t> Body(std::uint8_t encoding, const std::vector<std::uint8_t>& text) {
    std::vector<std::uint8_t> body{encoding};
    body.insert(body.end(), text.begin(), text.end());
    return body;
}

} // namespace

TEST(ID3v2Texts, TitleAndArtistInEveryEncodingAndLayout) {
    struct Case {
        const char* what;
        Bytes tag;
        const char* title;
        const char* artist;
    };
    // An empty expected text means that the field is not found. The size in a 2.3 extended header
    // leaves out its own four bytes, so 6 means 10 bytes in all; in 2.4 it counts them, so 6 means
    // 6. In the 2.4 unsynchronised frame four length bytes come before the encoding, and FF 00 FE
    // turns back into the byte order mark FF FE, leaving 4F 04 for я. In the grouped frame the 7
    // is the group byte and the 0 after it the encoding.
    const Case cases[] = {
        {"UTF-16 LE without BOM",
         Id3v2Bytes(3)
             .Text("TIT2", 1, Utf16Le(u"Песня", false))
             .Text("TPE1", 1, Utf16Le(u"Band", false))
             .Tag(),
         "Песня", "Band"},
        {"UTF-16 BE without BOM",
         Id3v2Bytes(3)
             .Text("TIT2", 1, Utf16Be(u"Песня", false))
             .Text("TPE1", 1, Utf16Be(u"Band", false))
             .Tag(),
         "Песня", "Band"},
        {"UTF-16 with BOMs",
         Id3v2Bytes(3)
             .Text("TIT2", 1, Utf16Be(u"Песня", true))
             .Text("TPE1", 1, Utf16Le(u"Группа", true))
             .Tag(),
         "Песня", "Группа"},
        {"2.4 UTF-16 BE and UTF-8",
         Id3v2Bytes(4)
             .Text("TIT2", 2, Utf16Be(u"Песня", false))
             .Text("TPE1", 3, Raw("Группа"))
             .Tag(),
         "Песня", "Группа"},
        {"2.2 Latin-1, terminated",
         Id3v2Bytes(2).Text("TT2", 0, Raw("Bj\xF6rk\0x")).Text("TP1", 0, Raw(" Band ")).Tag(),
         "Björk", "Band"},
        {"the first of several texts",
         Id3v2Bytes(4).Text("TPE1", 3, Raw(std::string_view("One\0Two", 7))).Tag(), "", "One"},
        {"other frames first",
         Id3v2Bytes(3)
             .Text("TALB", 0, Raw("Album"))
             .Frame("APIC", Bytes().Fill(3000, 0xFF).Data())
             .Text("TIT2", 0, Raw("Song"))
             .Tag(),
         "Song", ""},
        {"the first frame of a kind wins",
         Id3v2Bytes(3).Text("TIT2", 0, Raw("First")).Text("TIT2", 0, Raw("Second")).Tag(), "First",
         ""},
        {"2.3 extended header",
         Id3v2Bytes(3).Text("TIT2", 0, Raw("Song")).Extended({0, 0, 0, 6, 0, 0, 0, 0, 0, 0}).Tag(),
         "Song", ""},
        {"2.4 extended header",
         Id3v2Bytes(4).Text("TIT2", 0, Raw("Song")).Extended({0, 0, 0, 6, 1, 0}).Tag(), "Song", ""},
        {"2.3 unsynchronised tag",
         Id3v2Bytes(3).Text("TIT2", 1, Utf16Le(u"\u00FF\u00FFя", true)).Unsynchronised().Tag(),
         "ÿÿя", ""},
        {"2.4 unsynchronised frame with its data length",
         Id3v2Bytes(4).Frame("TIT2", {0, 0, 0, 7, 1, 0xFF, 0x00, 0xFE, 0x4F, 0x04}, 0x0003).Tag(),
         "я", ""},
        {"2.3 grouped frame", Id3v2Bytes(3).Frame("TIT2", {7, 0, 'S', 'o', 'n', 'g'}, 0x0020).Tag(),
         "Song", ""},
        {"compressed and encrypted frames are skipped",
         Id3v2Bytes(3)
             .Frame("TIT2", Body(0, Raw("zzz")), 0x0080)
             .Frame("TPE1", Body(0, Raw("zzz")), 0x0040)
             .Tag(),
         "", ""},
        {"invalid UTF-8", Id3v2Bytes(4).Text("TIT2", 3, Raw("\xC3")).Tag(), "", ""},
        {"an unknown encoding", Id3v2Bytes(4).Text("TIT2", 9, Raw("Song")).Tag(), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = c.tag;
        // The bytes after the tag are not zero padding, so a reader that runs past the tag's size
        // meets data that is no frame.
        file.Fill(64, 0xFF);
        quib::MemorySource source(file.Data());
        Id3v2Texts texts;
        // A frame that is skipped or cannot be decoded does not make the read fail; its text just
        // stays empty.
        ASSERT_TRUE(texts.ReadFrom(source));
        EXPECT_EQ(texts.Title, c.title);
        EXPECT_EQ(texts.Artist, c.artist);
    }
}

TEST(ID3v2Texts, DamagedAndForeignTags) {
    // This tag is 25 bytes long: a 10-byte header, a 10-byte frame header, the encoding byte and
    // four letters.
    const Bytes good = Id3v2Bytes(3).Text("TIT2", 0, Raw("Song")).Tag();
    struct Case {
        const char* what;
        Bytes file;
        // The result expected from ReadFrom. It is false when no usable header is found, and true
        // for a damaged tag even though no title comes out.
        bool walked;
        const char* title;
    };
    Bytes cut = good;
    Bytes longFrame = Id3v2Bytes(3).Text("TIT2", 0, Raw("Song")).Tag();
    // The frame's size field starts at 14, after the tag header and the four-letter frame name.
    // Patch32 writes the low byte first, so this value is stored as 00 00 00 7F, which the
    // big-endian field reads as 127.
    longFrame.Patch32(14, 0x7F000000); // the frame claims 127 bytes of a 15-byte tag
    // Version 5 and the compressed 2.2 tag both have all 10 header bytes, so they are refused for
    // their content and not for their length. The tag cut short keeps 22 of its 25 bytes and ends
    // inside the title, which must then stay empty and not come out as a part of the word.
    const Case cases[] = {
        {"no tag", Bytes().Text("RIFF").Fill(20), false, ""},
        {"too short for a header", Bytes().Text("ID3\x03"), false, ""},
        {"version 5", Bytes().Text("ID3").U8(5).Fill(6), false, ""},
        {"2.2 compressed", Bytes().Text("ID3").U8(2).U8(0).U8(0x40).Fill(4), false, ""},
        {"a size byte with its top bit", Bytes().Text("ID3").U8(3).U8(0).U8(0).U8(0x80).Fill(3),
         true, ""},
        {"a frame beyond the tag", longFrame, true, ""},
        {"the tag cut short",
         Bytes().Append(std::vector<std::uint8_t>(good.Data().begin(), good.Data().end() - 3)),
         true, ""},
        {"only the header",
         Bytes().Append(std::vector<std::uint8_t>(good.Data().begin(), good.Data().begin() + 10)),
         true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        quib::MemorySource source(c.file.Data());
        Id3v2Texts texts;
        EXPECT_EQ(texts.ReadFrom(source), c.walked);
        EXPECT_EQ(texts.Title, c.title);
    }
}
