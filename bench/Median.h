#pragma once

#include <algorithm>
#include <vector>

namespace quibbench {

// The middle value of a bench's rounds (the upper one of an even count); 0 when there are none.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace quibbench
