/*
 * Checks how an audio disc becomes playlist rows, and what is returned when no disc can be read.
 * The cue path of a test disc image is given as the device; its rows are compared field by field,
 * appended to a playlist model, then turned into saved entries and back.
 */
#include "playlist/DiscRows.h"
#include "playlist/PlayListItems.h"
#include "playlist/StationRows.h"
#include "tests/platform/audio/CdImage.h"

#include <gtest/gtest.h>

using namespace quib;

TEST(DiscRows, EachAudioTrackIsARowWithItsCdTextOrNumberAndLength) {
    const quibtest::CdImage image;
    const DiscRows disc = ReadDiscRows(image.Cue(), NumberStyle{});
    ASSERT_EQ(disc.rows.size(), 3u) << disc.detail;
    EXPECT_EQ(disc.message, nullptr);
    // Track numbers in the address start at 1, so row 0 ends in "/1".
    const std::string base = "cdda://" + image.Cue() + "/";
    const char* titles[] = {"Ансамбль - Первая", "Café - Second", "Дорожка 3"};
    const char* times[] = {"00:02", "00:02", "00:01"};
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(disc.rows[t].FileName, base + std::to_string(t + 1));
        EXPECT_EQ(disc.rows[t].Title, titles[t]);
        EXPECT_EQ(disc.rows[t].Time, times[t]);
        EXPECT_EQ(disc.rows[t].ChannelInfo.freq, 44100u);
        // A CD audio sector holds 588 stereo frames of 4 bytes, 2352 bytes in all.
        EXPECT_EQ(disc.rows[t].FileBytes, int64_t(quibtest::kSectors[t]) * 588 * 4);
        EXPECT_FALSE(disc.rows[t].Missing);
    }

    PlayListModel model;
    for (const MusicInfo& row : disc.rows)
        AppendRecord(model, row);
    ASSERT_EQ(model.Count(), 3);
    EXPECT_EQ(model.CurrentItem(2).Title, "Дорожка 3");
    // Saved and listed again, a CD row and a station's row stay playable.
    EXPECT_FALSE(RecordOfEntry(EntryOfRecord(model.CurrentItem(0), false), {}, true).Missing);
    // A station has no length, hence -1, and no file on disk; its http address alone keeps it from
    // being Missing, which ftp does not.
    EXPECT_FALSE(RecordOfEntry({"http://radio.example/live", "Радио", -1, ""}, {}, true).Missing);
    EXPECT_TRUE(RecordOfEntry({"ftp://radio.example/a.mp3", "", -1, ""}, {}, true).Missing);
}

TEST(DiscRows, NoDiscOrNoDriveGivesAMessageAndNoRows) {
    for (const char* device : {"/nonexistent/cdrom", "/dev/null"}) {
        const DiscRows disc = ReadDiscRows(device, NumberStyle{});
        EXPECT_TRUE(disc.rows.empty()) << device;
        EXPECT_STREQ(disc.message, "В приводе нет аудиодиска.") << device;
        EXPECT_FALSE(disc.detail.empty());
    }
}
