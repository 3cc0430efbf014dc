#pragma once

#include <string>
#include <string_view>

namespace quib {

// The text in lower case for comparing without letter case: ASCII, Latin-1, Greek and
// Cyrillic letters (Ё with Е, as a reader of Russian treats them when looking for a word).
// Stays UTF-8, so that a folded word is found in a folded text by a byte search; broken
// UTF-8 bytes are kept as they are.
std::string FoldedForSearch(std::string_view utf8);

// A key that orders texts as a reader of Russian expects: spaces and punctuation first, then
// digits, Latin letters and Cyrillic letters in their alphabets' orders (Ё right after Е),
// other scripts after; letter case and Ё/Е only break ties.
struct CollationKey {
    std::u32string primary;
    std::u32string tieBreak;
    friend auto operator<=>(const CollationKey&, const CollationKey&) = default;
};
CollationKey CollationKeyOf(std::string_view utf8);

} // namespace quib
