/*
 * Checks what edits to a playlist do to its rows and to the index of the playing track. The tests
 * build small models from one-letter titles, remove, move or reorder rows, then compare the titles
 * left together with CurrentTrack and CurrentTrackGone. That flag links the edits to the advance
 * rules: removing the playing row sets it, and the next advance has to take the row that slid into
 * its place instead of stepping over it. Later tests cover records left behind by cleared lines,
 * removal of whole playlists, and rows marked missing.
 */
#include "playlist/AdvanceRules.h"
#include "playlist/PlayListModel.h"

#include <gtest/gtest.h>

using namespace quib;

namespace {

MusicInfo Item(const std::string& title) {
    MusicInfo r;
    r.FileName = "/m/" + title;
    r.Title = title;
    return r;
}

PlayListModel ModelOf(std::initializer_list<const char*> titles) {
    PlayListModel model;
    for (const char* t : titles)
        model.AppendItem(Item(t));
    return model;
}

// Also checks on the way that line text, record title and file name agree for each row, so an
// order check fails when lines and records drift apart. It works just for rows built by Item,
// whose file name is derived from the title.
std::vector<std::string> Titles(const PlayListModel& model) {
    std::vector<std::string> out;
    for (int i = 0; i < model.Count(); ++i) {
        EXPECT_EQ(model.Lines(model.CurrentPlayList())[i], model.CurrentItem(i).Title);
        EXPECT_EQ(model.CurrentItem(i).FileName, "/m/" + model.CurrentItem(i).Title);
        out.push_back(model.CurrentItem(i).Title);
    }
    return out;
}

using Titles_t = std::vector<std::string>;

} // namespace

TEST(PlayListEdit, RemovingRowsKeepsCurrentTrackOnItsRowOrOnTheOneThatFollowed) {
    struct Case {
        std::vector<int> removed;
        int currentBefore;
        Titles_t left;
        int currentAfter;
        bool gone;
    };
    // In the fourth case 9 and -1 are out of range and ignored, and the repeated 3 counts once:
    // "b" and "d" go, one row above the current one is lost, so 3 becomes 2, which is now "e". In
    // the last case CurrentTrack 3 equals the new row count.
    const Case cases[] = {
        {{0, 1}, 3, {"c", "d", "e"}, 1, false},   // rows above shift it
        {{4}, 3, {"a", "b", "c", "d"}, 3, false}, // rows below leave it
        {{3}, 3, {"a", "b", "c", "e"}, 3, true},  // the playing row: the next one waits
        {{1, 3, 3, 9, -1}, 3, {"a", "c", "e"}, 2, true},
        {{3, 4}, 3, {"a", "b", "c"}, 3, true}, // nothing follows: past the end
    };
    for (const Case& c : cases) {
        PlayListModel model = ModelOf({"a", "b", "c", "d", "e"});
        model.CurrentTrack = c.currentBefore;
        model.RemoveItems(c.removed);
        EXPECT_EQ(Titles(model), c.left);
        EXPECT_EQ(model.CurrentTrack, c.currentAfter);
        EXPECT_EQ(model.CurrentTrackGone, c.gone);
    }
}

TEST(PlayListEdit, AfterTheRemovedPlayingRowEveryAdvanceTakesTheRowThatFollowed) {
    for (const bool next : {false, true}) {
        PlayListModel model = ModelOf({"a", "b", "c", "d"});
        model.CurrentTrack = 1;
        model.RemoveItems({1});
        // With "b" removed, index 1 already holds "c". A plain step would give 2 and skip it, so
        // the advance must return 1 and clear the flag.
        const std::optional<int> played = next ? NextTrack(model) : TrackEnded(model, 1);
        ASSERT_TRUE(played);
        EXPECT_EQ(model.CurrentItem(*played).Title, "c");
        EXPECT_FALSE(model.CurrentTrackGone);
    }
    PlayListModel model = ModelOf({"a", "b", "c", "d"});
    model.CurrentTrack = 2;
    model.RemoveItems({2});
    ASSERT_EQ(PreviousTrack(model), 1) << "the row before the removed one";

    PlayListModel last = ModelOf({"a", "b"});
    last.CurrentTrack = 1;
    last.RemoveItems({1});
    // One row is left and CurrentTrack is 1, so no row followed the removed one and there is
    // nothing to play.
    EXPECT_EQ(TrackEnded(last, 1), std::nullopt) << "the list ends as after its last row";
}

// The playing playlist stays 0 while playlist 1 is shown and edited, so removing a row there must
// not shift an index that belongs to playlist 0.
TEST(PlayListEdit, EditsOnAnotherPlaylistLeaveCurrentTrackAlone) {
    PlayListModel model = ModelOf({"a", "b", "c"});
    model.CurrentTrack = 2;
    model.AddPlayList();
    model.SetCurrentPlayList(1);
    model.AppendItem(Item("x"));
    model.RemoveItems({0});
    EXPECT_EQ(model.CurrentTrack, 2);
    EXPECT_FALSE(model.CurrentTrackGone);
}

TEST(PlayListEdit, MovesABlockOfRowsToTheDropPlace) {
    struct Case {
        std::vector<int> rows;
        int to;
        Titles_t order;
        int first;
    };
    // The result is the row where the block starts afterwards. For rows 1 and 3 dropped at 4,
    // three rows remain, so the block can start no later than 3, and 3 is returned.
    const Case cases[] = {
        {{1}, 4, {"a", "c", "d", "e", "b"}, 4}, // a single row as the drag moved it
        {{3}, 1, {"a", "d", "b", "c", "e"}, 1},    {{1, 3}, 4, {"a", "c", "e", "b", "d"}, 3},
        {{3, 4}, 0, {"d", "e", "a", "b", "c"}, 0}, {{0, 2}, 1, {"b", "a", "c", "d", "e"}, 1},
    };
    for (const Case& c : cases) {
        PlayListModel model = ModelOf({"a", "b", "c", "d", "e"});
        model.CurrentTrack = 2;
        EXPECT_EQ(model.MoveItems(c.rows, c.to), c.first);
        EXPECT_EQ(Titles(model), c.order);
        // The number stays although the row under it may change: in the first case index 2 goes
        // from "c" to "d".
        EXPECT_EQ(model.CurrentTrack, 2) << "a move leaves CurrentTrack";
    }
}

TEST(PlayListEdit, ReorderCarriesCurrentTrackWithItsRowAndRefusesNonPermutations) {
    PlayListModel model = ModelOf({"a", "b", "c"});
    model.CurrentTrack = 0;
    // Each element names the old row that goes to that position, so {2, 0, 1} puts "c" first and
    // moves "a" from 0 to 1, with CurrentTrack following it.
    model.Reorder({2, 0, 1});
    EXPECT_EQ(Titles(model), (Titles_t{"c", "a", "b"}));
    EXPECT_EQ(model.CurrentTrack, 1);
    // One order repeats a row and the next is too short; both must leave the list as it was.
    model.Reorder({0, 0, 1});
    model.Reorder({0, 1});
    EXPECT_EQ(Titles(model), (Titles_t{"c", "a", "b"}));
}

TEST(PlayListEdit, StaleRecordsPastTheLinesDoNotComeBack) {
    PlayListModel model = ModelOf({"a", "b", "c"});
    model.ClearLines();
    model.AppendItem(Item("x"));
    model.RemoveItems({0});
    model.AppendItem(Item("y"));
    EXPECT_EQ(Titles(model), (Titles_t{"y"}));
}

TEST(PlayListEdit, RemovingAPlaylistKeepsTheCurrentAndPlayingOnesAndNeverTheLast) {
    PlayListModel model = ModelOf({"a"});
    model.AddPlayList();
    model.AddPlayList();
    model.SetCurrentPlayList(2);
    model.PlayingPlayList = 2;
    // The shown and playing indexes both drop from 2 to 1 as playlist 0 goes. Removing playlist 1
    // then takes the playing one away, which sets the gone flag, and the final call is refused
    // because one playlist must remain.
    model.RemovePlayList(0);
    EXPECT_EQ(model.PlayListCount(), 2);
    EXPECT_EQ(model.CurrentPlayList(), 1);
    EXPECT_EQ(model.PlayingPlayList, 1);
    model.RemovePlayList(1);
    EXPECT_EQ(model.CurrentPlayList(), 0);
    EXPECT_TRUE(model.CurrentTrackGone);
    model.RemovePlayList(0);
    EXPECT_EQ(model.PlayListCount(), 1);
}

TEST(PlayListEdit, AdvancesSkipRowsThatAreNotThere) {
    PlayListModel model = ModelOf({"a", "b", "c", "d"});
    std::vector<MusicInfo>& records = *model.PlayListData.Records(0);
    records[1].Missing = true;
    records[3].Missing = true;
    model.CurrentTrack = 0;
    EXPECT_EQ(TrackEnded(model, 1), 2);
    EXPECT_EQ(TrackEnded(model, 1), std::nullopt) << "only missing rows were left";
    model.RepeatOn = true;
    model.CurrentTrack = 2;
    // From row 2 the missing row 3 is passed over and the search wraps to 0. Once all four rows
    // are missing, the search has to end with no result instead of circling forever.
    EXPECT_EQ(TrackEnded(model, 1), 0);
    EXPECT_EQ(NextTrack(model), 2);
    EXPECT_EQ(NextTrack(model), 0);
    EXPECT_EQ(PreviousTrack(model), 2);
    records[0].Missing = records[2].Missing = true;
    EXPECT_EQ(NextTrack(model), std::nullopt);
}
