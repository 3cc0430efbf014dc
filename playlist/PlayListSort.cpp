/*
 * Computes new row orders without touching the records: each function returns a permutation of old
 * indices, the form PlayListModel::Reorder accepts. SortedOrder first builds one key per record, a
 * number or a collation key, and StableOrderBy then sorts indices by those keys.
 */
#include "playlist/PlayListSort.h"

#include "playlist/TextFold.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <random>

namespace quib {

namespace {

// Cuts at the first " - " with its spaces, so "A-B - C - D" gives "A-B".
std::string ArtistOf(const std::string& title) {
    const std::size_t dash = title.find(" - ");
    return dash == std::string::npos ? title : title.substr(0, dash);
}

std::string LastComponent(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Title takes the default branch. Duration and Modified do not reach this function, since
// SortedOrder handles them as numbers.
std::string TextKey(const MusicInfo& r, SortKey key) {
    switch (key) {
    case SortKey::Artist:
        return ArtistOf(r.Title);
    case SortKey::Album:
        return r.Album;
    case SortKey::FileName:
        return LastComponent(r.FileName);
    case SortKey::Path:
        return r.FileName;
    default:
        return r.Title;
    }
}

// Sorts the indices and leaves the keys in place: keys 30, 10, 20 give the order 1, 2, 0. Equal
// keys keep their old sequence.
template <class Key> std::vector<int> StableOrderBy(const std::vector<Key>& keys) {
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
    });
    return order;
}

} // namespace

// Each further part multiplies the total so far by 60: "1:02:03" goes 1, 62, 3723. A fourth part
// gives -1, and so does a lone number such as "45".
int SecondsOfTime(const std::string& time) {
    long long total = 0;
    int parts = 0;
    const char* p = time.data();
    const char* end = p + time.size();
    while (p < end) {
        int value = 0;
        const auto r = std::from_chars(p, end, value);
        if (r.ec != std::errc() || value < 0 || ++parts > 3)
            return -1;
        total = total * 60 + value;
        p = r.ptr;
        if (p < end && *p++ != ':')
            return -1;
    }
    return parts >= 2 && total <= INT32_MAX ? static_cast<int>(total) : -1;
}

std::vector<int> SortedOrder(const std::vector<MusicInfo>& records, SortKey key) {
    if (key == SortKey::Duration || key == SortKey::Modified) {
        std::vector<std::int64_t> numbers;
        numbers.reserve(records.size());
        // Times that cannot be read count as -1 and so come before all the others.
        for (const MusicInfo& r : records)
            numbers.push_back(key == SortKey::Duration ? SecondsOfTime(r.Time) : r.ModifiedNs);
        return StableOrderBy(numbers);
    }
    std::vector<CollationKey> texts;
    // Collation keys are made once per record, not at every comparison of the sort.
    texts.reserve(records.size());
    for (const MusicInfo& r : records)
        texts.push_back(CollationKeyOf(TextKey(r, key)));
    return StableOrderBy(texts);
}

std::vector<int> ReversedOrder(int count) {
    std::vector<int> order(static_cast<std::size_t>(std::max(0, count)));
    // Filling from the back makes the first row the highest index: a count of 4 gives 3, 2, 1, 0.
    // A count of 0 or less gives an empty order.
    std::iota(order.rbegin(), order.rend(), 0);
    return order;
}

std::vector<int> ShuffledOrder(int count, std::uint64_t seed) {
    std::vector<int> order(static_cast<std::size_t>(std::max(0, count)));
    std::iota(order.begin(), order.end(), 0);
    // The order depends only on count and seed, so with the same standard library the same pair
    // gives the same order again.
    std::shuffle(order.begin(), order.end(), std::mt19937_64(seed));
    return order;
}

} // namespace quib
