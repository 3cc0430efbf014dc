#pragma once

namespace quib {

// How the playlist's rows look, chosen in the options menu and kept with the saved lists.
struct PlayListOptions {
    enum class FontSize { Small, Normal, Large };
    FontSize fontSize = FontSize::Normal;
    bool secondLine = true; // size, sample rate and bit rate under the title
    bool showTotal = false; // the list's remaining and total time in the bottom panel
    friend bool operator==(const PlayListOptions&, const PlayListOptions&) = default;
};

struct RowMetrics {
    int fontPoints;
    int rowHeight;
};

// The normal size with the second line is the Tahoma 8 row of 30 pixels; the others keep
// the same room around the text.
constexpr RowMetrics RowMetricsOf(const PlayListOptions& o) {
    switch (o.fontSize) {
    case PlayListOptions::FontSize::Small:
        return {7, o.secondLine ? 26 : 15};
    case PlayListOptions::FontSize::Large:
        return {10, o.secondLine ? 34 : 20};
    case PlayListOptions::FontSize::Normal:
        break;
    }
    return {8, o.secondLine ? 30 : 17};
}

} // namespace quib
