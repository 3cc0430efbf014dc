#include "platform/i18n/Catalog.h"
#include "platform/i18n/Tr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The program's own source folders; tests and tools keep their texts to themselves.
constexpr const char* kSourceFolders[] = {"app",  "playlist", "skin",        "playback",
                                          "tags", "vis",      "platform/ui", "platform/audio"};

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every literal given to Tr(...) or TrNoop(...) in the program's sources.
std::set<std::string> MarkedLiterals() {
    static const std::regex marked(R"(\bTr(?:Noop)?\(\s*"((?:[^"\\]|\\.)*)\")");
    std::set<std::string> literals;
    for (const char* folder : kSourceFolders) {
        const fs::path root = fs::path(QUIB_SOURCE_DIR) / folder;
        if (!fs::exists(root))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h")
                continue;
            const std::string text = ReadWhole(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), marked), end; it != end; ++it)
                literals.insert((*it)[1].str());
        }
    }
    return literals;
}

TEST(CatalogTest, EveryMarkedTextHasItsEnglishEntry) {
    std::set<std::string> russian;
    for (const auto& entry : i18n::EnglishCatalog())
        russian.insert(std::string(entry.russian));
    for (const std::string& literal : MarkedLiterals())
        EXPECT_TRUE(russian.contains(literal)) << "no English entry for \"" << literal << '"';
}

TEST(CatalogTest, EntriesAreUniqueAndComplete) {
    std::set<std::string_view> seen;
    for (const auto& entry : i18n::EnglishCatalog()) {
        EXPECT_TRUE(seen.insert(entry.russian).second) << "twice: " << entry.russian;
        EXPECT_FALSE(entry.english.empty()) << "empty English for " << entry.russian;
    }
}

TEST(CatalogTest, SwitchingTellsSubscribersAndTranslates) {
    int told = 0;
    {
        i18n::LanguageSubscription subscription([&] { ++told; });
        i18n::SetLanguage(i18n::Language::English);
        EXPECT_STREQ(i18n::Tr("Выход"), "Exit");
        EXPECT_STREQ(i18n::Tr("нет такого текста"), "нет такого текста");
        i18n::SetLanguage(i18n::Language::English);
        i18n::SetLanguage(i18n::Language::Russian);
    }
    i18n::SetLanguage(i18n::Language::English);
    i18n::SetLanguage(i18n::Language::Russian);
    EXPECT_EQ(told, 2);
    EXPECT_STREQ(i18n::Tr("Выход"), "Выход");
}

TEST(CatalogTest, LanguageNamesRoundTrip) {
    for (auto language : {i18n::Language::Russian, i18n::Language::English})
        EXPECT_EQ(i18n::LanguageNamed(i18n::NameOf(language)), language);
    EXPECT_FALSE(i18n::LanguageNamed("de").has_value());
}

} // namespace
