/*
 * Checks how Cyrillic and Latin text is ordered, how playlist rows are sorted by each key, and how
 * typed words find rows. Sorting yields row indexes and leaves the records as they are, so an
 * order is turned back into titles before it is compared. The search is indexed once from parallel
 * lists of titles and paths, then queried repeatedly, and it answers with row numbers too.
 */
#include "playlist/PlayListSort.h"
#include "playlist/QuickSearch.h"
#include "playlist/TextFold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace quib;

namespace {

MusicInfo Record(std::string title, std::string path, std::string time, std::string album,
                 std::int64_t mtime) {
    MusicInfo r;
    r.Title = std::move(title);
    r.FileName = std::move(path);
    r.Time = std::move(time);
    r.Album = std::move(album);
    r.ModifiedNs = mtime;
    return r;
}

// Indexes are used unchecked, so an order must hold values from 0 to the record count minus one.
std::vector<std::string> TitlesIn(const std::vector<MusicInfo>& records,
                                  const std::vector<int>& order) {
    std::vector<std::string> out;
    for (int i : order)
        out.push_back(records[static_cast<std::size_t>(i)].Title);
    return out;
}

} // namespace

TEST(Collation, OrdersCyrillicAsAReaderOfRussianExpects) {
    std::vector<std::string> words = {"ёж",     "Яблоко", "ель", "Жук",  "apple",
                                      "Banana", "10 x",   "2 x", "Ёлка", "елка",
                                      "а",      "Щука",   "Ъ",   "Эхо",  " пробел"};
    std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        // The input has "Ёлка" before "елка" and the expected list has them swapped. A stable sort
        // would keep the input order for equal keys, so the two keys must differ. Digits compare
        // as characters, which puts "10 x" before "2 x".
        return CollationKeyOf(a) < CollationKeyOf(b);
    });
    EXPECT_EQ(words, (std::vector<std::string>{" пробел", "10 x", "2 x", "apple", "Banana", "а",
                                               "ёж", "елка", "Ёлка", "ель", "Жук", "Щука", "Ъ",
                                               "Эхо", "Яблоко"}));
}

// Ties must keep record order: two records share the time 20, and ДДТ (row 2) stays ahead of ёлка
// (row 4). By artist, the two Кино rows tie in the same way. Durations compare as seconds: as
// text, "01:00:00" would come before "04:10".
TEST(PlayListSort, EveryKeySortsStablyWithCyrillicTitles) {
    const std::vector<MusicInfo> records = {
        Record("Кино - Звезда", "/b/03 звезда.mp3", "04:10", "Группа крови", 30),
        Record("Ария - Беспечный ангел", "/a/z.mp3", "05:01", "Химера", 10),
        Record("ДДТ - Осень", "/c/осень.mp3", "01:00:00", "", 20),
        Record("Кино - Кукушка", "/a/a.mp3", "00:59", "Чёрный альбом", 40),
        Record("ёлка", "/b/Ёлка.wav", "", "Ёлки", 20),
    };
    struct Case {
        SortKey key;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {SortKey::Title,
         {"Ария - Беспечный ангел", "ДДТ - Осень", "ёлка", "Кино - Звезда", "Кино - Кукушка"}},
        {SortKey::Artist,
         {"Ария - Беспечный ангел", "ДДТ - Осень", "ёлка", "Кино - Звезда", "Кино - Кукушка"}},
        {SortKey::Album,
         {"ДДТ - Осень", "Кино - Звезда", "ёлка", "Ария - Беспечный ангел", "Кино - Кукушка"}},
        {SortKey::FileName,
         {"Кино - Звезда", "Кино - Кукушка", "Ария - Беспечный ангел", "ёлка", "ДДТ - Осень"}},
        {SortKey::Path,
         {"Кино - Кукушка", "Ария - Беспечный ангел", "Кино - Звезда", "ёлка", "ДДТ - Осень"}},
        {SortKey::Duration,
         {"ёлка", "Кино - Кукушка", "Кино - Звезда", "Ария - Беспечный ангел", "ДДТ - Осень"}},
        {SortKey::Modified,
         {"Ария - Беспечный ангел", "ДДТ - Осень", "ёлка", "Кино - Звезда", "Кино - Кукушка"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitlesIn(records, SortedOrder(records, c.key)), c.titles)
            << static_cast<int>(c.key);
    EXPECT_EQ(ReversedOrder(3), (std::vector<int>{2, 1, 0}));
    std::vector<int> shuffled = ShuffledOrder(50, 7);
    // Sorting the shuffled rows must give 0 to 49 again, which proves that no row is lost or
    // repeated.
    EXPECT_NE(shuffled, ReversedOrder(50));
    std::sort(shuffled.begin(), shuffled.end());
    std::vector<int> all(50);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(shuffled, all);
    // 1 * 3600 + 2 * 60 + 5 = 3725; text that is no time gives -1.
    EXPECT_EQ(SecondsOfTime("01:02:05"), 3725);
    EXPECT_EQ(SecondsOfTime("junk"), -1);
}

TEST(QuickSearch, MatchesEveryWordInTitleOrPathWithoutLetterCase) {
    QuickSearch search;
    search.Index(
        {"Кино - Звезда по имени Солнце", "ДДТ - Осень", "Queen - Bohemian Rhapsody", "Ёлка"},
        {"/music/kino/01.mp3", "/music/ДДТ/осень.mp3", "/rock/queen.flac", "/new year/elka.wav"});
    struct Case {
        const char* query;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {"", {0, 1, 2, 3}},           {"ЗВЕЗДА", {0}}, {"кино солнце", {0}},
        {"солнце дДт", {}},           {"музыка", {}},  {"music", {0, 1}},
        {"  queen   RHAPSODY ", {2}}, {"елка", {3}},   {"ддт осень", {1}},
    };
    // The words of a query may match in any order but must meet in one row: "солнце дДт" finds
    // nothing, as its words belong to rows 0 and 1. "music" matches through the paths alone.
    for (const Case& c : cases)
        EXPECT_EQ(search.Matches(c.query), c.rows) << c.query;
    // Ё folds to е, while the accents of À and É survive and just their case changes.
    EXPECT_EQ(FoldedForSearch("ÀÉ Σ Ж ЁЖИК"), "àé σ ж ежик");
}
