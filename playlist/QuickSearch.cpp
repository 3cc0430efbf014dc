/*
 * Filters list rows by the words of a query. Index folds each title and path into one string, and
 * Matches folds the query the same way, so a plain substring search is enough to ignore letter
 * case. Before Index, or after Forget, there are no rows to match.
 */
#include "playlist/QuickSearch.h"

#include "playlist/TextFold.h"

#include <algorithm>

namespace quib {

namespace {

std::vector<std::string> WordsOf(std::string_view query) {
    std::vector<std::string> words;
    const std::string folded = FoldedForSearch(query);
    std::size_t i = 0;
    while (i < folded.size()) {
        while (i < folded.size() && (folded[i] == ' ' || folded[i] == '\t'))
            ++i;
        std::size_t end = i;
        while (end < folded.size() && folded[end] != ' ' && folded[end] != '\t')
            ++end;
        // Trailing blanks leave end equal to i, so no empty word is added.
        if (end > i)
            words.push_back(folded.substr(i, end - i));
        i = end;
    }
    return words;
}

} // namespace

void QuickSearch::Index(const std::vector<std::string>& titles,
                        const std::vector<std::string>& paths) {
    folded_.clear();
    folded_.reserve(titles.size());
    // The titles set the number of rows: a missing path counts as empty and surplus paths are
    // ignored. The line break keeps a word from matching across the end of a title and the start
    // of its path.
    for (std::size_t i = 0; i < titles.size(); ++i)
        folded_.push_back(FoldedForSearch(titles[i]) + "\n" +
                          FoldedForSearch(i < paths.size() ? paths[i] : std::string()));
    indexed_ = true;
}

void QuickSearch::Forget() {
    folded_.clear();
    indexed_ = false;
}

std::vector<int> QuickSearch::Matches(std::string_view query) const {
    const std::vector<std::string> words = WordsOf(query);
    std::vector<int> rows;
    rows.reserve(folded_.size());
    for (std::size_t i = 0; i < folded_.size(); ++i) {
        const std::string& text = folded_[i];
        // Words may match in any order and inside longer words. With no words all_of is true, so
        // every row is kept.
        const bool all = std::all_of(words.begin(), words.end(), [&text](const std::string& w) {
            return text.find(w) != std::string::npos;
        });
        if (all)
            rows.push_back(static_cast<int>(i));
    }
    return rows;
}

} // namespace quib
