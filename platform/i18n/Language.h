#pragma once

#include <optional>
#include <string_view>

namespace i18n {

enum class Language { Russian, English };

// The names kept in the configuration ("ru", "en").
std::string_view NameOf(Language language);
std::optional<Language> LanguageNamed(std::string_view name);

} // namespace i18n
