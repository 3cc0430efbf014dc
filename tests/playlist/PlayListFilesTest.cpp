/*
 * Checks reading and writing of M3U, PLS and XSPF playlists. The readers take the text and a base
 * folder and return entries of location, title, seconds and one more string; relative paths,
 * foreign path forms and file URLs are turned into local paths, and -1 marks an unknown length.
 * Malformed and oversized input must yield fewer entries rather than fail. The fixture tests go
 * through real files: a list is written in the format chosen from its name and read back, then
 * written where the folder accepts no new file.
 */
#include "playlist/M3uReader.h"
#include "playlist/PlayListFile.h"
#include "playlist/PlsReader.h"
#include "playlist/XspfReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace quib;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Locations(const PlayListEntries& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.location);
    return out;
}

// Opened in binary so that line ends reach the comparison byte for byte.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether a new file can be made in folder (it is removed again).
bool MakesFiles(const fs::path& folder) {
    const fs::path probe = folder / ".probe";
    std::ofstream out(probe);
    // Tells whether the open succeeded, so it is read before close. The removal below takes an
    // error code because there may be no file to remove.
    const bool made = out.good();
    out.close();
    std::error_code e;
    fs::remove(probe, e);
    return made;
}

// Gives each test its own folder, named by process id and test name, so parallel runs do not share
// files. Leftovers under the same name are deleted before the tree is made.
class TempFolder : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("quib-pls-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "music" / "sub");
    }
    void TearDown() override {
        std::error_code e;
        (void)std::system(("chattr -i '" + (root / "music").string() + "' 2>/dev/null").c_str());
        fs::permissions(root, fs::perms::owner_all, e);
        fs::remove_all(root);
    }
    fs::path root;
};

} // namespace

TEST(PlayListLocation, TakesThePathFormsOtherPlayersWrite) {
    struct Case {
        const char* raw;
        const char* expected;
    };
    // Backslashes become slashes, a drive letter is dropped and outer blanks are trimmed. Percent
    // codes are decoded in file URLs, while an http address keeps its "%20" untouched. A network
    // share path has no local form and gives an empty string.
    const Case cases[] = {
        {"a.mp3", "/pl/a.mp3"},
        {"sub/../b.mp3", "/pl/b.mp3"},
        {"Music\\Rock\\c.mp3", "/pl/Music/Rock/c.mp3"},
        {"C:\\Music\\a.mp3", "/Music/a.mp3"},
        {"d:/x/y.ogg", "/x/y.ogg"},
        {"/abs/path.mp3", "/abs/path.mp3"},
        {"file:///home/u/%D0%9F%D0%B5%D1%81%D0%BD%D1%8F%20one.mp3", "/home/u/Песня one.mp3"},
        {"file://localhost/srv/a%2Bb.mp3", "/srv/a+b.mp3"},
        {"file:///C:/Music/z.mp3", "/Music/z.mp3"},
        {"http://radio.example/stream?x=%20", "http://radio.example/stream?x=%20"},
        {"  spaced.mp3  ", "/pl/spaced.mp3"},
        {"\\\\server\\share\\a.mp3", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveLocation(c.raw, "/pl/"), c.expected) << c.raw;
    EXPECT_TRUE(IsUrl("mms://host/x"));
    // A file URL does not count as a URL here because it names a local path, and a drive letter
    // with its colon must not be taken for a scheme.
    EXPECT_FALSE(IsUrl("file:///x"));
    EXPECT_FALSE(IsUrl("C:\\x"));
}

TEST(M3uReader, ReadsExtInfBomCrLfAndBothEncodings) {
    const std::string m3u8 = "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:225,Артист - Песня\r\n"
                             "a.mp3\r\n\r\n# a comment\r\nsub\\b.ogg\r\n"
                             "#EXTINF:-1 tvg-name=\"x,y\",Радио\r\nhttp://r.example/live\r\n";
    // The last argument is true for text known to be UTF-8. With false, as for the plain M3U
    // below, the bytes decide: valid UTF-8 is kept and the rest is read as Windows-1251.
    const PlayListEntries entries = ReadM3u(m3u8, "/pl", true);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (PlayListEntry{"/pl/a.mp3", "Артист - Песня", 225, ""}));
    // Has no #EXTINF of its own, so the title and the 225 seconds of the entry before must not
    // carry over to it.
    EXPECT_EQ(entries[1], (PlayListEntry{"/pl/sub/b.ogg", "", -1, ""}));
    // The comma inside the quoted attribute does not start the title; the one after the closing
    // quote does.
    EXPECT_EQ(entries[2], (PlayListEntry{"http://r.example/live", "Радио", -1, ""}));

    // "Песня.mp3" in Windows-1251 in a plain M3U; the same bytes in UTF-8 stay UTF-8.
    const std::string cp1251 = "#EXTINF:10,\xCF\xE5\xF1\xED\xFF\n\xCF\xE5\xF1\xED\xFF.mp3\n";
    const PlayListEntries legacy = ReadM3u(cp1251, "/pl", false);
    ASSERT_EQ(legacy.size(), 1u);
    EXPECT_EQ(legacy[0].title, "Песня");
    EXPECT_EQ(legacy[0].location, "/pl/Песня.mp3");
    EXPECT_EQ(ReadM3u("Песня.mp3\n", "/pl", false)[0].location, "/pl/Песня.mp3");
}

TEST(M3uReader, BoundsHostileFiles) {
    std::string many;
    for (int i = 0; i < 100010; ++i)
        many += "f" + std::to_string(i) + "\n";
    const PlayListEntries entries = ReadM3u(many, "/", true);
    // Of 100010 lines the first 100000 are kept, f0 to f99999, and the rest are dropped without an
    // error.
    EXPECT_EQ(entries.size(), kMaxPlayListEntries);
    EXPECT_EQ(entries.back().location, "/f99999");

    const std::string longLine = "#EXTINF:5,t\n" + std::string(70000, 'x') + "\nok.mp3\n";
    EXPECT_EQ(Locations(ReadM3u(longLine, "/", true)), (std::vector<std::string>{"/ok.mp3"}))
        << "the long line is skipped";
    // The length is passed explicitly because the literal would otherwise end at its first zero
    // byte. Just a loose bound is checked, as what such bytes decode to does not matter.
    EXPECT_TRUE(ReadM3u(std::string("\0\0\xFF\n\n", 5), "/", false).size() <= 1);
}

TEST(PlsReader, ReadsNumberedKeysInOrderWhateverTheirPlaceOrCase) {
    const std::string pls = "\xEF\xBB\xBF[playlist]\r\nNumberOfEntries=9\r\n"
                            "file2=b.mp3\r\nTitle2=Второй\r\nLength2=61\r\n"
                            "File1=C:\\Music\\a.mp3\r\nlength1=-1\r\n"
                            "Title3=no file\r\nFile4=http://x.example/s\r\n"
                            "File999999999=overflow.mp3\r\n[other]\r\nFile5=not-here.mp3\r\n";
    const PlayListEntries entries = ReadPls(pls, "/pl");
    // Files 1, 2 and 4 remain, ordered by number and not by place. Number 3 has a title but no
    // file, the huge number is rejected, File5 sits in another section, and the stated count of 9
    // is not relied on.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (PlayListEntry{"/Music/a.mp3", "", -1, ""}));
    EXPECT_EQ(entries[1], (PlayListEntry{"/pl/b.mp3", "Второй", 61, ""}));
    EXPECT_EQ(entries[2].location, "http://x.example/s");
}

TEST(XspfReader, ReadsTracksAndRefusesEntities) {
    const std::string xspf = R"(<?xml version="1.0" encoding="UTF-8"?>
<playlist version="1" xmlns="http://xspf.org/ns/0/"><trackList>
 <track><location>file:///m/%D0%90%20b.mp3</location><location>file:///second</location>
   <title>Тест &amp; t</title><duration>225400</duration><extension application="x"><a/></extension></track>
 <track><title>no location</title></track>
 <track><location>rel/c%20d.ogg</location></track>
</trackList></playlist>)";
    const PlayListEntries entries = ReadXspf(xspf, "/pl");
    // The track without a location is dropped, and of two locations in one track the first is
    // used. Durations are in milliseconds, so 225400 becomes 225 seconds.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (PlayListEntry{"/m/А b.mp3", "Тест & t", 225, ""}));
    EXPECT_EQ(entries[1].location, "/pl/rel/c d.ogg");

    // Each entity repeats the one before ten times, so expanding c would give 10 * 10 * 10 = 1000
    // characters. A document that declares entities must give no entries at all.
    const std::string bomb = R"(<?xml version="1.0"?><!DOCTYPE p [<!ENTITY a "aaaaaaaaaa">
<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>
<playlist><trackList><track><location>&c;</location></track></trackList></playlist>)";
    EXPECT_TRUE(ReadXspf(bomb, "/").empty());
    const std::string undeclared = "<playlist><trackList><track><location>/a</location></track>"
                                   "<track><location>&x;</location></track></trackList></playlist>";
    // Tracks completed before the error are kept, and the one being read when it occurs is
    // dropped. The truncated text after this follows the same rule, so "/cut" is not returned.
    EXPECT_EQ(Locations(ReadXspf(undeclared, "/")), (std::vector<std::string>{"/a"}));
    EXPECT_EQ(Locations(ReadXspf("<playlist><trackList><track><location>/cut", "/")),
              (std::vector<std::string>{}));
}

TEST_F(TempFolder, EveryFormatComesBackAsItWasWritten) {
    const PlayListEntries entries = {
        {(root / "music" / "a.mp3").string(), "Артист - Песня", 225, ""},
        {(root / "music" / "sub" / "b; c & <d>.ogg").string(), "B & C", -1, ""},
        {"/elsewhere/e.wav", "", 3725, ""},
        {"http://radio.example/live", "Радио", -1, ""},
    };
    for (const char* name : {"list.m3u8", "list.pls", "list.xspf"}) {
        const std::string path = (root / name).string();
        // An empty string means success; otherwise the result is the error text.
        ASSERT_EQ(WritePlayListFile(path, entries, FormatForPath(path)), "") << name;
        const std::optional<PlayListEntries> back = ReadPlayListFile(path);
        ASSERT_TRUE(back) << name;
        ASSERT_EQ(back->size(), entries.size()) << name;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ((*back)[i].location, entries[i].location) << name << " " << i;
            EXPECT_EQ((*back)[i].seconds, entries[i].seconds) << name << " " << i;
            // An entry written without a title is not required to come back with an empty one.
            if (!entries[i].title.empty()) {
                EXPECT_EQ((*back)[i].title, entries[i].title) << name << " " << i;
            }
        }
    }
    // Paths below the list's own folder are written relative to it, which lets the folder be moved
    // as a whole; the path outside stays absolute.
    const std::string m3u8 = ReadText(root / "list.m3u8");
    EXPECT_NE(m3u8.find("#EXTINF:225,Артист - Песня\nmusic/a.mp3\n"), std::string::npos) << m3u8;
    EXPECT_NE(m3u8.find("\n/elsewhere/e.wav\n"), std::string::npos) << "absolute outside";
    EXPECT_TRUE(m3u8.starts_with("#EXTM3U\n"));
}

TEST_F(TempFolder, WritesInPlaceWhenTheFolderTakesNoNewFile) {
    const fs::path file = root / "music" / "locked.m3u8";
    // The file has to exist before the rights are taken away, since afterwards the folder accepts
    // no new names, although files already in it can still be opened and written.
    std::ofstream(file) << "old";
    fs::permissions(root / "music", fs::perms::owner_read | fs::perms::owner_exec);
    // Rights that ignore the folder's mode (root) still meet an immutable folder.
    if (MakesFiles(root / "music")) {
        const std::string immutable = "chattr +i '" + (root / "music").string() + "' 2>/dev/null";
        // Probes again even when the command succeeds, because the test means something only if
        // creating a file really fails.
        if (std::system(immutable.c_str()) != 0 || MakesFiles(root / "music"))
            GTEST_SKIP() << "no way here to keep new files out of a folder";
    }
    ASSERT_EQ(WritePlayListFile(file.string(), {{"/a.mp3", "A", 1, ""}}, PlayListFormat::M3u8), "");
    // Compares the whole content, so nothing of "old" may survive the write in place.
    EXPECT_EQ(ReadText(file), "#EXTM3U\n#EXTINF:1,A\n/a.mp3\n");
    EXPECT_NE(WritePlayListFile((root / "music" / "new.m3u8").string(), {}, PlayListFormat::M3u8),
              "")
        << "a file that cannot be made is reported";
    EXPECT_FALSE(ReadPlayListFile((root / "music" / "missing.m3u").string()));
}
