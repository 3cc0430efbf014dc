/*
 * Checks the playlist model, which keeps visible lines apart from the records behind them, and the
 * rules that pick the next track to play. Lines set the row count, while records may outlive them,
 * so several tests compare the two after clearing, appending and moving. The advance tests set
 * CurrentTrack and the repeat or shuffle mode, then check both the row returned and the index left
 * in the model. The shown playlist and the playing one are separate, and advances follow the
 * playing one.
 */
#include "playlist/PlayListModel.h"
#include "playlist/AdvanceRules.h"

#include <gtest/gtest.h>

#include <set>

using namespace quib;

namespace {

// Adds a record and its line the way AddTrack does.
void Add(PlayListModel& model, const std::string& title) {
    // Count() is the index of the row about to be added. The record must be filled before
    // AppendLine, which takes the line's text from it.
    MusicInfo* r = model.PlayListData.Slot(model.CurrentPlayList(), model.Count());
    ASSERT_NE(r, nullptr);
    r->FileName = "/music/" + title;
    r->Title = title;
    model.AppendLine();
}

PlayListModel ModelWith(int count) {
    PlayListModel model;
    for (int i = 0; i < count; ++i)
        Add(model, "t" + std::to_string(i));
    return model;
}

void ExpectLinesMatchRecords(const PlayListModel& model) {
    const int p = model.CurrentPlayList();
    for (int i = 0; i < model.Count(); ++i)
        EXPECT_EQ(model.Lines(p)[i], model.PlayListData[p][i].Title) << "line " << i;
}

} // namespace

TEST(PlayListModel, StartsWithOneEmptyPlaylistAndZeroedState) {
    PlayListModel model;
    EXPECT_EQ(model.PlayListCount(), 1);
    EXPECT_EQ(model.Count(), 0);
    EXPECT_EQ(model.CurrentTrack, 0);
    EXPECT_FALSE(model.RepeatOn);
    EXPECT_FALSE(model.ShuffleOn);
    EXPECT_EQ(model.PlayListData[0][0].FileName, "");
    // Neither index exists, yet reading gives a zeroed record instead of touching memory outside
    // the table.
    EXPECT_EQ(model.PlayListData[7][-3].BitRate, 0) << "reads outside the table are zeroed";
}

TEST(PlayListModel, GrowsPastOneHundredAndOneWithoutWritingOutOfRange) {
    PlayListModel model;
    for (int i = 0; i < 150; ++i)
        model.AddPlayList();
    model.SetCurrentPlayList(140);
    EXPECT_EQ(model.CurrentPlayList(), 140);
    for (int i = 0; i < 250; ++i)
        Add(model, "t" + std::to_string(i));
    EXPECT_EQ(model.Count(), 250);
    EXPECT_EQ(model.Count(0), 0);
    ExpectLinesMatchRecords(model);

    // 250 records fill indexes 0 to 249, so a slot at 252 would leave gaps below it. With 150
    // playlists added to the first one, the last valid playlist index is 150, and 151 is refused
    // here and by SetCurrentPlayList below.
    EXPECT_EQ(model.PlayListData.Slot(140, 252), nullptr) << "no holes";
    EXPECT_EQ(model.PlayListData.Slot(151, 0), nullptr) << "no such playlist";
    EXPECT_EQ(model.PlayListData.Slot(140, -1), nullptr);
    model.SetCurrentPlayList(151);
    EXPECT_EQ(model.CurrentPlayList(), 140);
}

TEST(PlayListModel, ClearingLinesLeavesStaleRecordsThatNewLinesOverwrite) {
    PlayListModel model = ModelWith(3);
    model.ClearLines();
    EXPECT_EQ(model.Count(), 0);
    EXPECT_EQ(model.PlayListData[0][2].Title, "t2") << "records stay";
    // Row 0 is reused: the new record replaces "t0", while the old records after it stay until
    // further lines reach them.
    Add(model, "new");
    EXPECT_EQ(model.Lines(0), std::vector<std::string>{"new"});
    EXPECT_EQ(model.PlayListData[0][0].Title, "new");
}

TEST(PlayListModel, AppendingWithoutANewRecordUsesTheStaleOne) {
    PlayListModel model = ModelWith(2);
    model.ClearLines();
    // The first two lines pick up the old records "t0" and "t1", as nothing was written to the
    // slots beforehand.
    model.AppendLine();
    model.AppendLine();
    model.AppendLine(); // no record 2 yet: a zeroed one is made
    EXPECT_EQ(model.Lines(0), (std::vector<std::string>{"t0", "t1", ""}));
    ExpectLinesMatchRecords(model);
}

TEST(PlayListModel, MovingALineMovesItsRecord) {
    PlayListModel model = ModelWith(5);
    model.MoveItem(0, 3);
    EXPECT_EQ(model.Lines(0), (std::vector<std::string>{"t1", "t2", "t3", "t0", "t4"}));
    // The target is the row's index after the move: "t4" leaves 4 and ends at 1, pushing the rows
    // between down by one.
    model.MoveItem(4, 1);
    EXPECT_EQ(model.Lines(0), (std::vector<std::string>{"t1", "t4", "t2", "t3", "t0"}));
    ExpectLinesMatchRecords(model);
    // Index 5 is one past the last of five rows and -1 lies before the first; both moves must
    // change nothing.
    model.MoveItem(0, 5);
    model.MoveItem(-1, 0);
    EXPECT_EQ(model.Lines(0)[0], "t1");
    ExpectLinesMatchRecords(model);
}

TEST(AdvanceRules, EmptyPlaylistPlaysNothing) {
    PlayListModel model;
    model.CurrentTrack = 3;
    EXPECT_EQ(TrackEnded(model), std::nullopt);
    EXPECT_EQ(NextTrack(model), std::nullopt);
    EXPECT_EQ(PreviousTrack(model), std::nullopt);
    EXPECT_EQ(model.CurrentTrack, 3);
}

TEST(AdvanceRules, EndOfTrackStepsAndWrapsOnlyInRepeatMode) {
    struct Case {
        int current;
        bool repeat;
        std::optional<int> play;
        int after;
    };
    // When nothing plays, the index still steps on: from the last row 2 it goes to 3, and from 3
    // to 4. Repeat turns the step past row 2 into 0.
    const Case cases[] = {
        {0, false, 1, 1},
        {1, false, 2, 2},
        {2, false, std::nullopt, 3},
        {2, true, 0, 0},
        {3, false, std::nullopt, 4},
    };
    for (const auto& c : cases) {
        PlayListModel model = ModelWith(3);
        model.CurrentTrack = c.current;
        model.RepeatOn = c.repeat;
        EXPECT_EQ(TrackEnded(model), c.play) << c.current << " " << c.repeat;
        EXPECT_EQ(model.CurrentTrack, c.after);
    }
}

TEST(AdvanceRules, AfterTheLastTrackEndedNextAndPreviousComeBack) {
    PlayListModel model = ModelWith(3);
    model.CurrentTrack = 2;
    ASSERT_EQ(TrackEnded(model), std::nullopt);
    ASSERT_EQ(model.CurrentTrack, 3);
    // Both directions have to start from the same state past the end, and each call changes the
    // model. From 3, next wraps to 0 and previous steps back to row 2.
    PlayListModel copy = model;
    EXPECT_EQ(NextTrack(model), 0);
    EXPECT_EQ(PreviousTrack(copy), 2);
}

TEST(AdvanceRules, EndOfTrackStepsThroughThePlayingPlaylistWhateverTabIsShown) {
    PlayListModel model = ModelWith(3);
    ASSERT_EQ(NextTrack(model), 1);
    model.SetCurrentPlayList(model.AddPlayList());
    Add(model, "other");
    ASSERT_EQ(model.Count(), 1);
    // The playing list has three rows and the shown one a single row, so a limit taken from the
    // shown list would wrongly end playback at row 1.
    EXPECT_EQ(TrackEnded(model), 2) << "the shown list is shorter; the playing one goes on";
    EXPECT_EQ(model.PlayingPlayList, 0);
    EXPECT_EQ(model.PlayingItem().FileName, "/music/t2");

    SelectTrack(model, 0); // a double-click in the shown list makes it the playing one
    EXPECT_EQ(model.PlayingPlayList, 1);
    EXPECT_EQ(model.PlayingItem().FileName, "/music/other");
    EXPECT_EQ(TrackEnded(model), std::nullopt);
}

TEST(AdvanceRules, NextAndPreviousWrapWhateverTheModes) {
    PlayListModel model = ModelWith(3);
    // Shuffle applies when a track ends, not to these two calls, which still go row by row and
    // wrap at both ends.
    model.ShuffleOn = true;
    model.CurrentTrack = 2;
    EXPECT_EQ(NextTrack(model), 0);
    EXPECT_EQ(NextTrack(model), 1);
    EXPECT_EQ(PreviousTrack(model), 0);
    EXPECT_EQ(PreviousTrack(model), 2);
    model.CurrentTrack = 40; // left over from a longer playlist
    // One step back from 40 would be 39, still outside three rows, so the result is pulled in to
    // the last row.
    EXPECT_EQ(PreviousTrack(model), 2);
    SelectTrack(model, 1);
    EXPECT_EQ(model.CurrentTrack, 1);
}

TEST(AdvanceRules, ShuffleDrawsEveryItemAndNeverPastTheEnd) {
    PlayListModel one = ModelWith(1);
    one.ShuffleOn = true;
    // With one row, the only valid draw is 0 whatever the seed.
    for (std::uint64_t seed = 0; seed < 20; ++seed)
        EXPECT_EQ(TrackEnded(one, seed), 0);

    PlayListModel model = ModelWith(5);
    model.ShuffleOn = true;
    std::set<int> seen;
    // Fixed seeds make the draws the same on every run, so finding all five rows among 200 draws
    // does not depend on chance.
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        auto play = TrackEnded(model, seed);
        ASSERT_TRUE(play.has_value());
        ASSERT_GE(*play, 0);
        ASSERT_LT(*play, 5);
        seen.insert(*play);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_TRUE(TrackEnded(model).has_value()) << "the clock seed is used by default";
}
