#pragma once

#include <string>
#include <vector>

namespace quib {

// One tab of the playlist tab strip.
class SkinTab {
public:
    const std::string& Caption() const { return caption_; }
    // An empty caption leaves the caption as it is.
    void SetCaption(std::string caption) {
        if (!caption.empty())
            caption_ = std::move(caption);
    }
    int Index = 0;

private:
    friend class SkinTabs; // AddTab stores captions as given, empty ones too
    std::string caption_ = "Default";
};

using TQuibTabbs = std::vector<SkinTab>;

} // namespace quib
