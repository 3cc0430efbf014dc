#pragma once

#include "platform/i18n/Language.h"

#include <functional>

// Every text the program shows is written in Russian in the source and passed
// through Tr where it is shown. The English texts live in platform/i18n/catalog/;
// a test checks that every literal given to Tr or TrNoop has its entry there.
// UI thread only.
namespace i18n {

// The text in the current language; the argument itself when the language is
// Russian or the catalog lacks it. The result lives as long as the program.
const char* Tr(const char* russian);

// Marks a literal kept in a table and translated with Tr where it is shown.
constexpr const char* TrNoop(const char* russian) {
    return russian;
}

Language CurrentLanguage();
// Switches the language and tells every subscriber, in subscription order.
void SetLanguage(Language language);

// Calls its function after every change of language while it lives.
class LanguageSubscription {
public:
    explicit LanguageSubscription(std::function<void()> onChange);
    ~LanguageSubscription();
    LanguageSubscription(const LanguageSubscription&) = delete;
    LanguageSubscription& operator=(const LanguageSubscription&) = delete;

private:
    int id_;
};

} // namespace i18n
