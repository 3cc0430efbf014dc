#include "app/CreditsScroll.h"

#include "platform/i18n/Tr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace quib {
namespace {

TEST(CreditsScroll, MovesUpOnePixelPerTickAndWrapsToTheBoxBottomAfterDrawingPastTheTop) {
    CreditsScroll scroll;
    const int first = scroll.Tick(276);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(kCreditLineHeight * 9 + first, 179);
    int offset = first;
    while (offset > -181)
        offset = scroll.Tick(276);
    // The tick that reaches -181 still draws there; only then do the lines wrap.
    EXPECT_EQ(offset, -181);
    EXPECT_EQ(scroll.Offset(), 276);
    EXPECT_EQ(scroll.Tick(276), 275);
}

TEST(CreditsScroll, LinesAreCentredOnEightPixelsPerCharacterNotPerByte) {
    EXPECT_EQ(CreditLineX(549, ""), 274);
    EXPECT_EQ(CreditLineX(549, "abc"), 274 - 12);
    // 20 Cyrillic letters and signs, 37 bytes of UTF-8.
    EXPECT_EQ(CreditLineX(549, "Автор и программист:"), 274 - 80);
}

// Lines in words are written in Russian and shown in English when that is the language; only
// web addresses stay as they are.
TEST(CreditsScroll, EveryLineInWordsFollowsTheLanguage) {
    const auto ascii = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    // A line of web addresses only: every word has a dot.
    const auto addresses = [](std::string_view line) {
        std::istringstream words{std::string(line)};
        std::string word;
        bool any = false;
        while (words >> word) {
            any = true;
            if (word.find('.') == std::string::npos)
                return false;
        }
        return any;
    };
    i18n::SetLanguage(i18n::Language::English);
    for (std::string_view line : kCreditLines) {
        if (line.empty() || addresses(line))
            continue;
        SCOPED_TRACE(std::string(line));
        EXPECT_FALSE(ascii(line)) << "not written in Russian";
        EXPECT_TRUE(ascii(i18n::Tr(line.data()))) << "no English";
    }
    i18n::SetLanguage(i18n::Language::Russian);
}

} // namespace
} // namespace quib
