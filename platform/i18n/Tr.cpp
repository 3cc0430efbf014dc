/*
 * Translates Russian source texts to English through a hash table and runs callbacks when the
 * language changes. The current language, the subscriber list and the next id are file-level state
 * without locks, so all of it belongs to one thread. The table is built from the catalog by the
 * first lookup made in English, and later lookups reuse it.
 */
#include "platform/i18n/Tr.h"

#include "platform/i18n/Catalog.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace i18n {
namespace {

struct Subscriber {
    int id;
    std::function<void()> onChange;
};

Language g_language = Language::Russian;
std::vector<Subscriber> g_subscribers;
int g_nextId = 1;

// Catalog texts are literals, so their data() is terminated and lives forever.
const std::unordered_map<std::string_view, const char*>& EnglishByRussian() {
    static const auto table = [] {
        std::unordered_map<std::string_view, const char*> map;
        // emplace keeps the first English text when a Russian one occurs twice.
        for (const Translation& entry : EnglishCatalog())
            map.emplace(entry.russian, entry.english.data());
        return map;
    }();
    return table;
}

} // namespace

std::string_view NameOf(Language language) {
    return language == Language::English ? "en" : "ru";
}

std::optional<Language> LanguageNamed(std::string_view name) {
    if (name == "ru")
        return Language::Russian;
    if (name == "en")
        return Language::English;
    return std::nullopt;
}

const char* Tr(const char* russian) {
    if (g_language == Language::Russian)
        return russian;
    const auto& table = EnglishByRussian();
    const auto found = table.find(russian);
    return found == table.end() ? russian : found->second;
}

Language CurrentLanguage() {
    return g_language;
}

void SetLanguage(Language language) {
    if (language == g_language)
        return;
    // Stored before the walk so that callbacks calling Tr already get the new language.
    g_language = language;
    // A subscriber may unsubscribe (or subscribe) while being told; walk a copy.
    const std::vector<Subscriber> subscribers = g_subscribers;
    for (const Subscriber& subscriber : subscribers)
        subscriber.onChange();
}

LanguageSubscription::LanguageSubscription(std::function<void()> onChange)
    : id_(g_nextId++) {
    g_subscribers.push_back({id_, std::move(onChange)});
}

LanguageSubscription::~LanguageSubscription() {
    // Matched by id, since std::function objects cannot be compared with each other.
    std::erase_if(g_subscribers, [this](const Subscriber& s) { return s.id == id_; });
}

} // namespace i18n
