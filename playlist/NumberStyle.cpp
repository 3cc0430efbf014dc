/*
 * Reads the user's number separators through a temporary locale object, leaving the process's
 * global locale as it is.
 */
#include "playlist/NumberStyle.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace quib {

NumberStyle NumberStyle::FromUserLocale() {
    NumberStyle format;
    locale_t locale = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return format;
    const char* decimal = ::nl_langinfo_l(RADIXCHAR, locale);
    const char* thousands = ::nl_langinfo_l(THOUSEP, locale);
    if (decimal && *decimal)
        format.DecimalSeparator = decimal;
    // An empty separator is accepted here and means no grouping, while an empty decimal one keeps
    // the default.
    if (thousands)
        format.ThousandSeparator = thousands;
    ::freelocale(locale);
    return format;
}

} // namespace quib
