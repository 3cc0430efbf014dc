#include "app/WindowPlacement.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

using namespace quib;

namespace {

const gfx::Rect kScreen{0, 0, 1280, 1024};
const ScreenLayout kOneScreen{{0, 0, 1280, 1000}, {kScreen}}; // a 24-pixel panel at the bottom

TEST(WindowPlacement, AWindowLargerThanTheWorkAreaIsCutToIt) {
    struct Case {
        gfx::Rect stored, placed;
    } const cases[] = {
        {gfx::Rect::FromSize(0, 0, 10000, 10000), gfx::Rect::FromSize(0, 0, 1280, 1000)},
        {gfx::Rect::FromSize(30, 40, 400, 300), gfx::Rect::FromSize(30, 40, 400, 300)},
        {gfx::Rect::FromSize(30, 40, 100, 0), gfx::Rect::FromSize(30, 40, 291, 200)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutToWorkArea(c.stored, 291, 200, kOneScreen.workArea), c.placed)
            << c.stored.Width() << "x" << c.stored.Height();
}

TEST(WindowPlacement, AWindowThatCannotBeGrabbedComesBackOntoThePrimaryScreen) {
    const ScreenLayout twoScreens{kOneScreen.workArea, {kScreen, {1280, 0, 2560, 1024}}};
    struct Case {
        gfx::Point stored;
        const ScreenLayout& layout;
        gfx::Point placed;
    } const cases[] = {
        {{5000, 300}, kOneScreen, {989, 300}},  // far right
        {{-5000, -5000}, kOneScreen, {0, 0}},   // far up left
        {{1270, 300}, kOneScreen, {989, 300}},  // ten pixels of it show: too few to grab
        {{100, -5}, kOneScreen, {100, 0}},      // its face's top rows above the screen
        {{-100, 50}, kOneScreen, {-100, 50}},   // partly off, still grabbed by its face
        {{100, 1010}, kOneScreen, {100, 865}},  // on the screen, but behind the panel
        {{1500, 300}, twoScreens, {1500, 300}}, // on the second screen
        {{3000, 300}, twoScreens, {989, 300}},  // beyond both
    };
    for (const Case& c : cases) {
        const gfx::Rect placed =
            BringOntoScreens(gfx::Rect::FromSize(c.stored.x, c.stored.y, 291, 135), c.layout);
        EXPECT_EQ(placed, gfx::Rect::FromSize(c.placed.x, c.placed.y, 291, 135))
            << c.stored.x << "," << c.stored.y;
    }
}

TEST(WindowPlacement, StoredWindowsOnAScreenOfHalfTheSizeKeepTheirTitleBarsInView) {
    // 1280 x 900 at a scale factor of 2: 640 x 450 skin pixels.
    const ScreenLayout small{{0, 0, 640, 450}, {{0, 0, 640, 450}}};
    ConfigValues stored;
    stored.main = {5000, 300};
    stored.playList = gfx::Rect::FromSize(100, -112, 451, 562);
    stored.modeVis = 2;
    const ConfigValues placed = PlaceOnScreens(stored, 291, 135, small);
    EXPECT_EQ(placed.playList, gfx::Rect::FromSize(100, 0, 451, 450));
    EXPECT_EQ(placed.main, (gfx::Point{349, 300}));
    EXPECT_EQ(placed.modeVis, 2);
}

TEST(WindowPlacement, TheWholeScreenStandsInForAMissingOrStrayWorkArea) {
    const gfx::Rect panelled{0, 0, 1280, 1000};
    EXPECT_EQ(ui::UsableWorkArea(panelled, kScreen), panelled);
    EXPECT_EQ(ui::UsableWorkArea({}, kScreen), kScreen) << "none published";
    EXPECT_EQ(ui::UsableWorkArea({2000, 0, 2100, 100}, kScreen), kScreen) << "off the screen";
}

} // namespace
