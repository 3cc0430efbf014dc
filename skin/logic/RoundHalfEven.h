#pragma once

#include <cmath>
#include <limits>

namespace quib {

// Rounds to the nearest whole number, halves to the even neighbour, and saturates at the
// int range (a non-number gives 0) so that a degenerate division never converts undefined.
inline int RoundHalfEven(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    const double rounded = std::nearbyint(value);
    if (rounded <= lo)
        return std::numeric_limits<int>::min();
    if (rounded >= hi)
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

} // namespace quib
