#include "skin/logic/InfoBarState.h"

#include <gtest/gtest.h>

using namespace quib;

TEST(InfoBarState, CountsCodePointsNotBytes) {
    EXPECT_EQ(CountCodePoints(""), 0);
    EXPECT_EQ(CountCodePoints("Quib - Media Player"), 19);
    EXPECT_EQ(CountCodePoints("Выход"), 5);
    EXPECT_EQ(CountCodePoints("a\xF0\x9F\x8E\xB5z"), 3);
}

TEST(InfoBarState, ACopyPastTheRightEdgeGoesBackInFrontOfTheOther) {
    struct Case {
        int p1, p2, chars;
        int wrappedP1, wrappedP2;
    } const cases[] = {
        {271, 21, 30, -229, 21},  // the first copy wraps behind the second
        {21, 271, 30, 21, -229},  // and the other way round
        {300, 280, 10, 170, 60},  // both past the edge: the second follows the moved first
        {270, 270, 10, 270, 270}, // at the edge itself nothing moves
    };
    for (const Case& c : cases) {
        InfoBarState bar;
        bar.SetPosition2(c.p2 - 1);
        bar.SetPosition(c.p1);
        bar.WrapForPaint(270, c.chars);
        EXPECT_EQ(bar.Position(), c.wrappedP1) << c.p1 << ", " << c.p2;
        EXPECT_EQ(bar.Position2(), c.wrappedP2) << c.p1 << ", " << c.p2;
        EXPECT_EQ(bar.TextWidth(), 7 * c.chars);
    }
}

TEST(InfoBarState, PositionAlsoStepsTheSecondCopy) {
    InfoBarState bar;
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.Position2(), 0);
    bar.SetPosition(0);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.Position2(), 1);
}

TEST(InfoBarState, DraggedTextKeepsItsGrabPointUnderTheMouse) {
    InfoBarState bar;
    bar.SetPosition(50);
    bar.WrapForPaint(270, 10);
    EXPECT_FALSE(bar.Move(80)) << "no button down";
    bar.Press(40); // 10 pixels left of the first copy
    ASSERT_TRUE(bar.Move(45));
    EXPECT_EQ(bar.Position(), 55);
    EXPECT_EQ(bar.Position2(), 55 - 70 - 40);
    bar.Release();
    EXPECT_FALSE(bar.Move(100));
    EXPECT_EQ(bar.Position(), 55);
}
