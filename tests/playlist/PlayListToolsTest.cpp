/*
 * Runs the playlist clean-up functions on a real model whose rows point at small files in a
 * temporary folder. Rows enter through Append and are read back with Files and Lines, so a record
 * and its shown line are checked together. The tests also follow CurrentTrack as rows before it,
 * or the current row itself, disappear.
 */
#include "playlist/PlayListTools.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace quib;
namespace fs = std::filesystem;

namespace {

// Appends a record for file (titled after it) the way the intake does.
void Append(PlayListModel& model, const std::string& file, const std::string& title) {
    // Count() is the index just past the last row. The record is filled there first, since
    // AppendLine takes no arguments and builds the line from what the slot holds.
    MusicInfo* r = model.PlayListData.Slot(model.CurrentPlayList(), model.Count());
    *r = MusicInfo{};
    r->FileName = file;
    r->Title = title;
    model.AppendLine();
}

std::vector<std::string> Files(const PlayListModel& model) {
    std::vector<std::string> files;
    for (int i = 0; i < model.Count(); ++i)
        files.push_back(model.CurrentItem(i).FileName);
    return files;
}

class PlayListToolsTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quib-tools-" + std::to_string(::getpid()));
        // Only a, b and c exist on disk; any other name a test appends counts as missing.
        fs::create_directories(dir_);
        for (const char* name : {"a", "b", "c"})
            std::ofstream(dir_ / name) << "x";
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
    PlayListModel model_;
};

TEST_F(PlayListToolsTest, MissingAndRepeatedFilesGoAndTheCurrentItemStaysOnItsFile) {
    for (const char* name : {"a", "gone1", "b", "a", "gone2", "c", "b"})
        Append(model_, Path(name), name);
    model_.CurrentTrack = 5; // "c"
    // Rows 1 and 4 go, both above the current row, so the index drops from 5 to 3 and still names
    // "c".
    EXPECT_EQ(RemoveMissingFiles(model_), 2);
    EXPECT_EQ(Files(model_), (std::vector{Path("a"), Path("b"), Path("a"), Path("c"), Path("b")}));
    EXPECT_EQ(model_.Lines(0), (std::vector<std::string>{"a", "b", "a", "c", "b"}));
    EXPECT_EQ(model_.CurrentTrack, 3);
    // A station and a CD track are no files, and not missing.
    Append(model_, "http://radio.example/live", "FM");
    Append(model_, "cdda:///dev/sr0/1", "Дорожка 1");
    EXPECT_EQ(RemoveMissingFiles(model_), 0);
    EXPECT_EQ(model_.Count(), 7);
    model_.RemoveItems({5, 6});

    // The first of each repeated file stays: from a, b, a, c, b rows 2 and 4 go, moving "c" from 3
    // to 2.
    EXPECT_EQ(RemoveRepeatedFiles(model_), 2);
    EXPECT_EQ(Files(model_), (std::vector{Path("a"), Path("b"), Path("c")}));
    EXPECT_EQ(model_.CurrentTrack, 2);

    // The current item itself removed: it names the row that followed, and is gone.
    model_.CurrentTrack = 1;
    fs::remove(dir_ / "b");
    EXPECT_EQ(RemoveMissingFiles(model_), 1);
    // "c" slides from row 2 into the freed row 1, so the index is unchanged and only the flag
    // tells that the track itself went.
    EXPECT_EQ(model_.CurrentTrack, 1);
    EXPECT_TRUE(model_.CurrentTrackGone);
    EXPECT_EQ(RemoveRepeatedFiles(model_), 0);
}

TEST_F(PlayListToolsTest, RereadingMeasuresEveryRowAgainAndKeepsThoseThatNoLongerMeasure) {
    for (const char* name : {"a", "b", "c"})
        Append(model_, Path(name), std::string("old ") + name);
    const auto measure = [](const std::string& file) -> std::optional<MusicInfo> {
        if (file.ends_with("b"))
            return std::nullopt; // no longer measures
        MusicInfo r;
        r.FileName = file;
        r.Title = "new " + fs::path(file).filename().string();
        return r;
    };
    // The result counts the rows that measured, 2 of 3; the row of "b" keeps its old title and
    // place.
    EXPECT_EQ(RereadRows(model_, measure), 2);
    EXPECT_EQ(model_.Lines(0), (std::vector<std::string>{"new a", "old b", "new c"}));
    EXPECT_EQ(Files(model_), (std::vector{Path("a"), Path("b"), Path("c")}));
}

} // namespace
