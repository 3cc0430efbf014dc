#pragma once

#include <cmath>
#include <cstdint>

namespace quib {

// Nearest whole number, halves to the even neighbour.
inline double RoundHalfEven(double x) {
    double lower = std::floor(x);
    double diff = x - lower;
    if (diff > 0.5)
        return lower + 1;
    if (diff < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// Nearest whole number, halves away from zero.
inline double RoundHalfAway(double x) {
    return std::round(x);
}

// The low 16 bits of a whole number held in a double, as a 16-bit register
// would keep them; 0 for infinities and NaN.
inline std::uint16_t LowBits16(double whole) {
    if (!std::isfinite(whole))
        return 0;
    double r = std::fmod(whole, 65536.0);
    if (r < 0)
        r += 65536.0;
    return static_cast<std::uint16_t>(r);
}

} // namespace quib
