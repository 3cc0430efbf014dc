#pragma once

#include <span>
#include <string_view>

namespace i18n {

struct Translation {
    std::string_view russian;
    std::string_view english;
};

// Every entry of platform/i18n/catalog/*.inc.
std::span<const Translation> EnglishCatalog();

} // namespace i18n
