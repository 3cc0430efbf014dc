#include "app/CreditsScroll.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace quib
