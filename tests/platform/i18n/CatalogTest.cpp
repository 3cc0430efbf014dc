/*
 * Checks the translation catalog against the program's own source text as well as through its
 * interface. One scan collects the literals given to Tr or TrNoop and looks each up in the English
 * catalog; a second, a small C++ literal scanner, finds every literal with Cyrillic letters and
 * demands that it be marked. The scanner has a test of its own, since the second scan is only as
 * good as what it sees. The last tests cover the entries themselves, language switching with its
 * subscribers, and language names.
 */
#include "platform/i18n/Catalog.h"
#include "platform/i18n/Tr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The program's own source folders; tests and tools keep their texts to themselves.
constexpr const char* kSourceFolders[] = {"app",  "playlist", "skin",        "playback",
                                          "tags", "vis",      "platform/ui", "platform/audio"};

// Binary mode hands the bytes over unchanged. A file that cannot be opened gives an empty string,
// not an error.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every literal given to Tr(...) or TrNoop(...) in the program's sources.
std::set<std::string> MarkedLiterals() {
    // An escape is matched as a pair, so a \" inside the text does not end it. The space allowed
    // after the bracket includes line breaks, so the literal may start on the next line.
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

// The text is kept as the source spells it, backslashes included. The line is the one where the
// literal starts, or its first piece when several are joined.
struct Literal {
    std::string text;
    bool marked; // the argument of Tr( or TrNoop(
    int line;
};

// The string literals of a C++ source outside comments, raw strings included; a literal is
// marked when the code right before it (spaces left out) ends in "Tr(" or "TrNoop(".
std::vector<Literal> StringLiterals(const std::string& code) {
    std::vector<Literal> literals;
    // Cleared after each literal, so a mark cannot carry over: in Tr("a"), "b" the second literal
    // has only "), " before it and stays unmarked.
    std::string before; // the code since the last literal, comments dropped, spaces as one
    int line = 1;
    std::size_t i = 0;
    const auto markedNow = [&before] {
        static const std::regex call(R"(\bTr(?:Noop)?\(\s*$)");
        return std::regex_search(before, call);
    };
    while (i < code.size()) {
        const char c = code[i];
        // Counts only the line breaks this loop steps on. Branches that jump over several lines at
        // once must add theirs to the count.
        if (c == '\n')
            ++line;
        if (code.compare(i, 2, "//") == 0) {
            // Stops on the line break and not after it, so that the next pass counts it and
            // records it as a space.
            i = code.find('\n', i);
            if (i == std::string::npos)
                break;
            continue;
        }
        if (code.compare(i, 2, "/*") == 0) {
            // A comment without an end runs to the end of the text. Its line breaks are counted
            // here because the jump skips them.
            const std::size_t end = code.find("*/", i + 2);
            line += static_cast<int>(
                std::count(code.begin() + i,
                           code.begin() + (end == std::string::npos ? code.size() : end), '\n'));
            i = end == std::string::npos ? code.size() : end + 2;
            continue;
        }
        if (c == '\'') {
            // A character literal, or a digit separator (1'000): skip to its closing quote
            // only when one follows within a character or an escape.
            const std::size_t close = code.find('\'', i + 1);
            // '"' has its quotes two apart and is skipped whole, so the quote inside does not open
            // a string. In 1'000 a digit stands before the mark, so it is read as plain code.
            if (close != std::string::npos && close - i <= 4 &&
                !std::isdigit(static_cast<unsigned char>(code[i - 1]))) {
                before += code.substr(i, close - i + 1);
                i = close + 1;
                continue;
            }
        }
        // A letter or digit before the R makes it the tail of a longer word, not the start of a
        // raw string.
        if (c == 'R' && i + 1 < code.size() && code[i + 1] == '"' &&
            (i == 0 || !std::isalnum(static_cast<unsigned char>(code[i - 1])))) {
            const std::size_t open = code.find('(', i + 2);
            // For R"x(text)x" the closing mark is )x" and so a bracket or quote inside the text
            // does not end it.
            const std::string delimiter = ")" + code.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = code.find(delimiter, open);
            const std::string text = code.substr(open + 1, end - open - 1);
            if (!before.empty() && before.back() == 'u')
                before.pop_back();
            // Stored before the text's own line breaks are added, so the literal carries the line
            // it starts on.
            literals.push_back({text, markedNow(), line});
            line += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
            before.clear();
            i = end + delimiter.size();
            continue;
        }
        if (c == '"') {
            std::string text;
            std::size_t k = i + 1;
            for (; k < code.size() && code[k] != '"'; ++k) {
                // Copies the backslash here and the character after it below, so an escaped quote
                // is passed over as text and the backslash stays in the result.
                if (code[k] == '\\' && k + 1 < code.size())
                    text += code[k++];
                text += code[k];
            }
            // Must be read before the code ahead of this quote is cleared. When the text is joined
            // to the previous literal the value goes unused.
            const bool marked = markedNow();
            // "a" "b": the pieces of one literal share the first piece's mark.
            if (!literals.empty() && (before.empty() || before == " "))
                literals.back().text += text;
            else
                literals.push_back({text, marked, line});
            before.clear();
            i = k + 1;
            continue;
        }
        // A run of white space shrinks to one space, even across line breaks and dropped comments.
        // The check for adjoining pieces relies on that when it compares with a single space.
        if (!std::isspace(static_cast<unsigned char>(c)))
            before += c;
        else if (before.empty() || before.back() != ' ')
            before += ' ';
        ++i;
    }
    return literals;
}

// Bytes can be tested one at a time, since UTF-8 continuation bytes are 0x80 to 0xBF and cannot
// fall into the tested range.
bool HasCyrillic(const std::string& text) {
    // UTF-8 lead bytes 0xD0 to 0xD3 start the Cyrillic block U+0400 .. U+04FF.
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xD0 && b <= 0xD3;
    });
}

// Every Russian text of the program reaches the user through Tr, so that it has an English
// twin; a literal left unmarked would stay Russian in English.
TEST(CatalogTest, EveryRussianLiteralOfTheProgramIsMarked) {
    for (const char* folder : kSourceFolders) {
        const fs::path root = fs::path(QUIB_SOURCE_DIR) / folder;
        if (!fs::exists(root))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h")
                continue;
            // Expectations, not assertions, report each unmarked text in one run, with the place
            // to go to.
            for (const Literal& literal : StringLiterals(ReadWhole(entry.path()))) {
                if (HasCyrillic(literal.text)) {
                    EXPECT_TRUE(literal.marked)
                        << entry.path().string() << ":" << literal.line << ": \"" << literal.text
                        << "\" is not given to Tr or TrNoop";
                }
            }
        }
    }
}

TEST(CatalogTest, TheLiteralScannerSeesCodeNotComments) {
    const std::vector<Literal> literals = StringLiterals(
        "// \"комментарий\"\n"
        "/* \"тоже\" */ f(Tr(\"да\"), \"нет\", TrNoop( \"а\" \"б\"), R\"x(сырой)x\");\n"
        "char q = '\"'; int n = 1'000; g(\"в\\\"кавычках\");\n");
    // The two quoted words in comments do not count, and "а" "б" counts once. The quote held by
    // the character literal must not open a string, or the last literal would be lost.
    ASSERT_EQ(literals.size(), 5u);
    EXPECT_EQ(literals[0].text, "да");
    EXPECT_TRUE(literals[0].marked);
    EXPECT_EQ(literals[1].text, "нет");
    EXPECT_FALSE(literals[1].marked);
    EXPECT_EQ(literals[2].text, "аб");
    EXPECT_TRUE(literals[2].marked);
    EXPECT_EQ(literals[3].text, "сырой");
    EXPECT_FALSE(literals[3].marked);
    EXPECT_EQ(literals[4].text, "в\\\"кавычках");
    // Two line breaks come before it, one of them at the end of a line comment.
    EXPECT_EQ(literals[4].line, 3);
}

TEST(CatalogTest, EntriesAreUniqueAndComplete) {
    std::set<std::string_view> seen;
    for (const auto& entry : i18n::EnglishCatalog()) {
        // Inserting a key that is already there yields false, which exposes a Russian text listed
        // twice.
        EXPECT_TRUE(seen.insert(entry.russian).second) << "twice: " << entry.russian;
        EXPECT_FALSE(entry.english.empty()) << "empty English for " << entry.russian;
    }
}

TEST(CatalogTest, SwitchingTellsSubscribersAndTranslates) {
    int told = 0;
    {
        // Lives only until the end of this block, so the switches made after it must not be
        // counted.
        i18n::LanguageSubscription subscription([&] { ++told; });
        i18n::SetLanguage(i18n::Language::English);
        EXPECT_STREQ(i18n::Tr("Выход"), "Exit");
        // A text without an entry comes back as it was given.
        EXPECT_STREQ(i18n::Tr("нет такого текста"), "нет такого текста");
        // English is already set, so this call must not notify.
        i18n::SetLanguage(i18n::Language::English);
        i18n::SetLanguage(i18n::Language::Russian);
    }
    i18n::SetLanguage(i18n::Language::English);
    i18n::SetLanguage(i18n::Language::Russian);
    // One for the switch to English and one for the switch back, which takes Russian as the
    // language at the start. The test also ends in Russian, leaving the shared setting as it
    // expected to find it.
    EXPECT_EQ(told, 2);
    EXPECT_STREQ(i18n::Tr("Выход"), "Выход");
}

TEST(CatalogTest, LanguageNamesRoundTrip) {
    for (auto language : {i18n::Language::Russian, i18n::Language::English})
        EXPECT_EQ(i18n::LanguageNamed(i18n::NameOf(language)), language);
    EXPECT_FALSE(i18n::LanguageNamed("de").has_value());
}

} // namespace
