/*
 * Checks which file a dropped path stands for, and that paths naming no file leave the playlist
 * model untouched. Shortcut files are built byte by byte in a temporary folder.
 */
#include "playlist/DropFiles.h"

#include "tests/tags/Bytes.h"
#include "tests/tags/TempDir.h"

#include <gtest/gtest.h>

using namespace quib;

namespace {

// A shortcut holding only a relative path.
std::vector<std::uint8_t> RelativeLink(const std::string& relative) {
    quibtest::Bytes link;
    // The header adds up to 76 bytes, the 0x4C in its first field: 20 here, then 4 and 52 on the
    // next line. The path follows, preceded by its length.
    link.U32(0x4C).U32(0x00021401).U32(0).U8(0xC0).Fill(6).U8(0x46);
    link.U32(0x08).Fill(52).U16(static_cast<std::uint16_t>(relative.size())).Text(relative);
    return link.Data();
}

} // namespace

TEST(DropFiles, ShortcutsByTheirLowerCasedExtensionGiveTheirTargetOthersThemselves) {
    quibtest::TempDir dir;
    const std::string target = dir.Write("target.mp3", "x");
    // The stored path is relative, so it has to be resolved against the folder of the shortcut
    // itself.
    const std::string upperLink = dir.Write("Song.LNK", RelativeLink("target.mp3"));
    const std::string brokenLink = dir.Write("broken.lnk", "garbage");
    const struct {
        std::string dropped;
        std::string file;
    } cases[] = {{"/music/B.MP3", "/music/B.MP3"},
                 {upperLink, target},
                 {"/music/a.ogg", "/music/a.ogg"},
                 {brokenLink, ""},
                 {"/music/folder.lnk.d", "/music/folder.lnk.d"}};
    for (const auto& c : cases)
        EXPECT_EQ(DroppedFile(c.dropped), c.file) << c.dropped;
}

TEST(DropFiles, IntoTheModelSkipsWhatIsNoFile) {
    quibtest::TempDir dir;
    PlayListModel model;
    int hooks = 0;
    model.OnTrackAdded = [&](int) { ++hooks; };
    AddDroppedFiles(model, {dir.Path().string(), dir.Path().string() + "/missing.mp3", ""}, [] {});
    EXPECT_EQ(model.Count(), 0);
    EXPECT_EQ(hooks, 0);
}
