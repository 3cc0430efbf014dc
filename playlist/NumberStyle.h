#pragma once

#include <string>

namespace quib {

// The separators FormatSize writes. Groups are always of three digits.
struct NumberStyle {
    std::string DecimalSeparator = ".";
    std::string ThousandSeparator;

    // The separators of the user's LC_NUMERIC locale (from the environment),
    // or "." and none when that locale is not installed.
    static NumberStyle FromUserLocale();
};

} // namespace quib
