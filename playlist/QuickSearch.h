#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quib {

// The quick search over one list: a row matches when its title or its path contains every
// word of the query, without letter case (Cyrillic included). The rows' folded texts are
// made once by Index, so each keystroke only searches.
class QuickSearch {
public:
    void Index(const std::vector<std::string>& titles, const std::vector<std::string>& paths);
    bool Indexed() const { return indexed_; }
    void Forget();

    // The matching rows in list order; every row for an empty query.
    std::vector<int> Matches(std::string_view query) const;

private:
    std::vector<std::string> folded_; // title, a line break, path
    bool indexed_ = false;
};

} // namespace quib
