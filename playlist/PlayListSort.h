#pragma once

#include "playlist/MusicInfo.h"

#include <cstdint>
#include <vector>

namespace quib {

enum class SortKey { Title, Artist, Album, FileName, Path, Duration, Modified };

// The new order of records sorted by key: order[i] is the old index of new row i. The sort
// is stable, and texts compare by CollationKeyOf (a reader of Russian's order, no letter
// case). The artist is the title's part before " - " (the whole title without one).
std::vector<int> SortedOrder(const std::vector<MusicInfo>& records, SortKey key);
// The order reversed, and a uniform shuffle from seed.
std::vector<int> ReversedOrder(int count);
std::vector<int> ShuffledOrder(int count, std::uint64_t seed);

// Seconds of a "mm:ss" or "h:mm:ss" text; -1 for anything else.
int SecondsOfTime(const std::string& time);

} // namespace quib
