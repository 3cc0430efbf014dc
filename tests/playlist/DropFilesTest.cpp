#include "playlist/DropFiles.h"

#include "tests/tags/Bytes.h"
#include "tests/tags/TempDir.h"

#include <gtest/gtest.h>

using namespace quib;

namespace {

// A shortcut holding only a relative path.
std::vector<std::uint8_t> RelativeLink(const std::string& relative) {
    quibtest::Bytes link;
    link.U32(0x4C).U32(0x00021401).U32(0).U8(0xC0).Fill(6).U8(0x46);
    link.U32(0x08).Fill(52).U16(static_cast<std::uint16_t>(relative.size())).Text(relative);
    return link.Data();
}

} // namespace

TEST(DropFiles, AddsInDropOrderResolvingShortcutsAndPumpingBetween) {
    quibtest::TempDir dir;
    const std::string target = dir.Write("target.mp3", "x");
    const std::string upperLink = dir.Write("Song.LNK", RelativeLink("target.mp3"));
    const std::string brokenLink = dir.Write("broken.lnk", "garbage");
    const std::vector<std::string> dropped = {"/music/B.MP3", upperLink, "/music/a.ogg", brokenLink,
                                              "/music/folder.lnk.d"};

    std::vector<std::string> events;
    DropFiles(
        dropped, [&](const std::string& file) { events.push_back("add " + file); },
        [&] { events.push_back("pump"); });
    const std::vector<std::string> expected = {
        "add /music/B.MP3",        "pump", "add " + target, "pump",
        "add /music/a.ogg",        "pump", "add ",          "pump",
        "add /music/folder.lnk.d", "pump"};
    EXPECT_EQ(events, expected);
}

TEST(DropFiles, IntoTheModelSkipsWhatIsNoFile) {
    quibtest::TempDir dir;
    TPlayListModel model;
    int pumps = 0;
    WMDropFiles(model, {dir.Path().string(), dir.Path().string() + "/missing.mp3", ""},
                [&] { ++pumps; });
    EXPECT_EQ(model.Count(), 0);
    EXPECT_EQ(pumps, 3);
}
