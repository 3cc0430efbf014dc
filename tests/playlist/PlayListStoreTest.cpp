/*
 * Writes playlist sessions to disk, reads them back and compares them field by field, then checks
 * which rows a RemeasureJob picks up. Data goes from a PlayListModel through SessionOfModel and
 * SaveSession into a folder, and returns through LoadSession and RestoreSession into a second
 * model. A hand-written, damaged index shows how bad numbers and names are settled. The tests work
 * in one folder that the fixture empties before and removes after each of them.
 */
#include "playlist/PlayListStore.h"
#include "playlist/RemeasureJob.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace quib;
namespace fs = std::filesystem;

namespace {

class PlayListStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Clearing it first matters because an ended process may have had the same id.
        root = fs::temp_directory_path() / ("quib-store-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    MusicInfo Row(const std::string& name, const std::string& title) {
        MusicInfo r;
        r.FileName = (root / name).string();
        r.Title = title;
        r.Time = "03:45";
        r.Format = "MP3";
        r.BitRate = 128;
        r.ChannelInfo.freq = 44100;
        r.FileBytes = 3620000;
        // About 1.7e18 fits a 64-bit integer but is beyond the 2^53 that a double holds exactly,
        // so a detour through floating point would lose the last digits.
        r.ModifiedNs = 1700000000123456789;
        // The semicolon also separates the fields of an #EXTQUIB line, so the album must come back
        // whole despite containing one.
        r.Album = "Альбом; с точкой";
        r.Size = "3.45";
        return r;
    }

    fs::path root;
    NumberStyle format{".", ","};
};

} // namespace

TEST_F(PlayListStoreTest, EveryTabComesBackWithItsRowsCurrentTabAndTrack) {
    PlayListModel model;
    model.NumberFormat = format;
    model.AppendItem(Row("a.mp3", "Кино - Звезда"));
    model.AppendItem(Row("b.mp3", "Б"));
    model.AddPlayList();
    model.SetCurrentPlayList(1);
    model.AppendItem(Row("c.mp3", "В"));
    MusicInfo missing = Row("gone.mp3", "Gone");
    missing.Missing = true;
    model.AppendItem(missing);
    // Only three fields are set here, so this row also checks that default values survive the
    // round trip.
    MusicInfo url;
    url.FileName = "http://radio.example/live";
    url.Title = "Радио";
    url.Missing = true;
    model.AppendItem(url);
    model.PlayingPlayList = 1;
    model.CurrentTrack = 1;

    const std::string folder = (root / "data" / "playlists").string();
    // The folder does not exist yet, nor does its parent, so saving has to create both. The second
    // name holds the '=' that divides key from value in the index.
    ASSERT_EQ(SaveSession(folder, SessionOfModel(model, {"Default", "Вторая=2"})), "");
    std::optional<SavedSession> loaded = LoadSession(folder, format);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->lists[0].name, "Default");
    EXPECT_EQ(loaded->lists[1].name, "Вторая=2");

    PlayListModel back;
    // The session is moved from here, which is why the tab names are compared before this line.
    RestoreSession(back, std::move(*loaded));
    ASSERT_EQ(back.PlayListCount(), 2);
    EXPECT_EQ(back.CurrentPlayList(), 1);
    EXPECT_EQ(back.PlayingPlayList, 1);
    EXPECT_EQ(back.CurrentTrack, 1);
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(back.Count(p), model.Count(p));
        EXPECT_EQ(back.Lines(p), model.Lines(p));
        for (int i = 0; i < model.Count(p); ++i) {
            const MusicInfo& a = model.PlayListData[p][i];
            const MusicInfo& b = back.PlayListData[p][i];
            EXPECT_EQ(b.FileName, a.FileName);
            EXPECT_EQ(b.Title, a.Title);
            EXPECT_EQ(b.Time, a.Time);
            EXPECT_EQ(b.Format, a.Format);
            EXPECT_EQ(b.BitRate, a.BitRate);
            EXPECT_EQ(b.ChannelInfo.freq, a.ChannelInfo.freq);
            EXPECT_EQ(b.FileBytes, a.FileBytes);
            EXPECT_EQ(b.ModifiedNs, a.ModifiedNs);
            EXPECT_EQ(b.Album, a.Album);
            EXPECT_EQ(b.Missing, a.Missing);
            EXPECT_EQ(b.Size, a.Size);
        }
    }

    // One tab fewer: its file goes once the index no longer names it.
    back.RemovePlayList(1);
    ASSERT_EQ(SaveSession(folder, SessionOfModel(back, {"Default"})), "");
    EXPECT_FALSE(fs::exists(fs::path(folder) / "list1.m3u8"));
    EXPECT_EQ(LoadSession(folder, format)->lists.size(), 1u);
}

TEST_F(PlayListStoreTest, ADamagedOrMissingSessionGivesADefinedOutcome) {
    const fs::path folder = root / "p";
    EXPECT_FALSE(LoadSession(folder.string(), format));
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadSession runs. Count promises three lists but only two are described; the third still
    // comes back.
    std::ofstream(folder / kSessionIndexFile)
        << "[Session]\nCount=3\nCurrent=99\nPlaying=-4\nCurrentTrack=-2\nName0=A\nFile0=../x\n"
           "Name1=B\nFile1=list1.m3u8\n";
    std::ofstream(folder / "list1.m3u8") << "#EXTM3U\n#EXTQUIB:bytes=zz;mtime=;rate\n/x.mp3\n";
    const std::optional<SavedSession> s = LoadSession(folder.string(), format);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->lists.size(), 3u);
    EXPECT_TRUE(s->lists[0].records.empty()) << "a name outside the folder is not read";
    ASSERT_EQ(s->lists[1].records.size(), 1u);
    EXPECT_EQ(s->lists[1].records[0].FileBytes, -1);
    // Index 99 is brought down to the last of three lists, 2, while the negative playing list and
    // track below become 0.
    EXPECT_EQ(s->currentList, 2);
    EXPECT_EQ(s->playingList, 0);
    EXPECT_EQ(s->currentTrack, 0);
}

TEST_F(PlayListStoreTest, OnlyChangedOrVanishedFilesAreMeasuredAgain) {
    std::ofstream(root / "same.mp3") << "1234";
    std::ofstream(root / "changed.mp3") << "12";
    auto stamp = [](const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        // Seconds are widened before the multiplication; 1700000000 s and 123456789 ns give
        // 1700000000123456789.
        return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    };
    std::vector<RemeasureJob::Row> rows;
    MusicInfo same = Row("same.mp3", "same");
    same.FileBytes = 4;
    same.ModifiedNs = stamp(root / "same.mp3");
    // This record keeps Row's 3620000 bytes while the file holds 2, so it counts as changed.
    MusicInfo changed = Row("changed.mp3", "changed");
    MusicInfo gone = Row("gone.mp3", "gone");
    rows.push_back({0, 0, same});
    rows.push_back({0, 1, changed});
    rows.push_back({1, 0, gone});
    // The job's callback writes here by reference, so the vector is declared before the job and
    // read only once Done() is true.
    std::vector<std::string> measured;
    RemeasureJob job(rows, [&measured](const std::string& file, MusicInfo& into) {
        measured.push_back(file);
        into.FileName = file;
        into.Title = "measured";
        return true;
    });
    // At most 500 waits of 2 ms, so a job that never finishes fails the test after about a second
    // instead of hanging it.
    for (int i = 0; i < 500 && !job.Done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(job.Done());
    const std::vector<RemeasureJob::Result> results = job.TakeResults();
    // The unchanged row yields no result, and the other two keep the order of the rows.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].item, 1);
    EXPECT_EQ(results[0].record.Title, "measured");
    EXPECT_EQ(results[1].playlist, 1);
    EXPECT_TRUE(results[1].record.Missing);
    // A vanished file is marked missing without being measured, so its old title stays.
    EXPECT_EQ(results[1].record.Title, "gone");
    EXPECT_EQ(measured, (std::vector<std::string>{(root / "changed.mp3").string()}));
}
