/*
 * Checks the playlist window's arithmetic without opening a window. Piece sizes go into
 * LayOutPlayList, proposed positions into SnapPlayList, pointer distances into ResizeStep, and
 * texts and rows into the fitting and row functions; each returns a plain value to compare. Most
 * checks are tables of cases placed on both sides of a limit, so a change of one pixel in a rule
 * shows up as a named case.
 */
#include "playlist/FitText.h"
#include "playlist/PlayListLayout.h"
#include "playlist/PlayListRowPainter.h"
#include "playlist/PlayListSnap.h"
#include "playlist/ResizeGrip.h"

#include <gtest/gtest.h>

using namespace quib;

namespace {

// The default skin's pieces: a 19-pixel title, a 4-pixel top panel, a 12-pixel bottom bar, a
// 33-pixel bottom panel, 4-pixel borders and 15-pixel tab buttons.
constexpr PieceSizes kDefaultPieces{19, 4, 12, 33, 4, 4, 15, 15};

// The numbers follow from the pieces. The list starts at 4 + 4 = 8 across and 19 + 21 + 4 = 44
// down. Its width is 451 less two bars, two borders and the 7-pixel scroll bar, 428; its height
// runs to the bottom panel at 562 - 12 - 33 = 517, which gives 473.
TEST(PlayListLayout, DefaultSizePutsEveryPieceInItsPlace) {
    const PlayListLayout l = LayOutPlayList(451, 562, kDefaultPieces);
    EXPECT_EQ(l.topDock, (gfx::Rect{0, 0, 451, 19}));
    EXPECT_EQ(l.closeBtn, (gfx::Point{430, 4}));
    EXPECT_EQ(l.leftBar, gfx::Rect::FromSize(0, 19, 4, 543));
    EXPECT_EQ(l.rightBar, gfx::Rect::FromSize(447, 19, 4, 543));
    EXPECT_EQ(l.tabBar, gfx::Rect::FromSize(4, 19, 443, 21));
    EXPECT_EQ(l.tcnBtn, (gfx::Point{432, 19}));
    EXPECT_EQ(l.tcpBtn, (gfx::Point{417, 19}));
    EXPECT_EQ(l.topPanel, gfx::Rect::FromSize(4, 40, 443, 4));
    EXPECT_EQ(l.bottomBar, gfx::Rect::FromSize(0, 550, 451, 12));
    EXPECT_EQ(l.bottomPanel, gfx::Rect::FromSize(4, 517, 443, 33));
    EXPECT_EQ(l.list, gfx::Rect::FromSize(8, 44, 428, 473));
    EXPECT_EQ(l.scrollBar, gfx::Rect::FromSize(436, 44, 7, 473));
    EXPECT_EQ(l.leftBorder, gfx::Rect::FromSize(4, 44, 4, 473));
    EXPECT_EQ(l.rightBorder, gfx::Rect::FromSize(443, 44, 4, 473));
    EXPECT_EQ(l.bottomButtons[2], (gfx::Point{16, 533})) << "AddBtn";
    EXPECT_EQ(l.bottomButtons[8], (gfx::Point{261, 519})) << "QuickSearchBtn";
}

// The left and top offsets stay while the rest is counted from the far edges: the bottom panel
// moves to 250 - 12 - 33 = 205, the list becomes 205 - 44 = 161 high, and the close button stays
// 21 pixels from the right edge.
TEST(PlayListLayout, ResizeMovesTheBottomAndTheRightEdgePieces) {
    const PlayListLayout l = LayOutPlayList(300, 250, kDefaultPieces);
    EXPECT_EQ(l.bottomBar.top, 238);
    EXPECT_EQ(l.bottomPanel.top, 205);
    EXPECT_EQ(l.list, gfx::Rect::FromSize(8, 44, 277, 161));
    EXPECT_EQ(l.scrollBar, gfx::Rect::FromSize(285, 44, 7, 161));
    EXPECT_EQ(l.rightBar.left, 296);
    EXPECT_EQ(l.closeBtn.x, 279);
    EXPECT_EQ(l.bottomButtons[0], (gfx::Point{69, 221})) << "DelBtn";

    PieceSizes noTopPanel = kDefaultPieces;
    noTopPanel.topPanelHeight = 0;
    // The tab bar ends at 19 + 21 = 40, and the list begins right there.
    EXPECT_EQ(LayOutPlayList(451, 562, noTopPanel).list.top, 40)
        << "a missing top panel leaves no gap above the list";
}

TEST(PlayListLayout, ScrollRangeShowsTheSliderOnlyWhenRowsOverflow) {
    struct Case {
        int rows, listHeight;
        ScrollRange range;
    };
    // The maximum is the row count less the rows that fit whole: 473 / 30 gives 15, so 16 rows
    // scroll by 1. It goes negative for a short list, and a list of 29 pixels fits no whole row,
    // so even one row scrolls.
    const Case cases[] = {
        {0, 473, {-15, false}}, {15, 473, {0, false}}, {16, 473, {1, true}},
        {40, 473, {25, true}},  {1, 29, {1, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListScrollRange(c.rows, 30, c.listHeight), c.range)
            << c.rows << " rows in " << c.listHeight;
}

TEST(PlayListSnap, SnapsToTheWorkAreaAndDocksToTheMainWindow) {
    const gfx::Rect work{0, 0, 1024, 768};
    const gfx::Rect main = gfx::Rect::FromSize(100, 200, 291, 135); // right 391, bottom 335
    struct Case {
        const char* what;
        gfx::Point to;
        gfx::Point expected;
    };
    // An edge catches within 10 pixels and lets go at 11. Docking to the main window's right edge
    // also needs the top to lie between 10 above that window and its bottom, both included;
    // aligning the left edges works even with the top far below it.
    const Case cases[] = {
        {"free", {600, 300}, {600, 300}},
        {"work area's left edge", {7, 300}, {0, 300}},
        {"eleven pixels from it", {11, 300}, {11, 300}},
        {"work area's right edge", {1024 - 451 - 9, 300}, {1024 - 451, 300}},
        {"work area's top and bottom", {600, -10}, {600, 0}},
        {"bottom", {600, 768 - 562 + 10}, {600, 768 - 562}},
        {"main window's right edge", {398, 250}, {391, 250}},
        {"right edge, top 10 above the main window", {385, 190}, {391, 190}},
        {"right edge, top 11 above", {385, 189}, {385, 189}},
        {"right edge, top at the main window's bottom", {385, 335}, {391, 335}},
        {"right edge, top below it", {385, 336}, {385, 336}},
        {"left edges aligned", {95, 400}, {100, 400}},
        {"right edge to the main window's left", {100 - 451 + 6, 250}, {100 - 451, 250}},
    };
    for (const Case& c : cases) {
        const gfx::Rect proposed = gfx::Rect::FromSize(c.to.x, c.to.y, 451, 562);
        EXPECT_EQ(SnapPlayList(proposed, work, main, 451), c.expected) << c.what;
    }
}

TEST(PlayListSnap, LaterRulesOverrideEarlierOnes) {
    const gfx::Rect work{0, 0, 1024, 768};
    // A main window 8 pixels wide: docked to its right edge, the window is still within reach
    // of its left edge.
    const gfx::Rect narrow = gfx::Rect::FromSize(100, 200, 8, 135);
    // Traced: 105 first docks to the right edge at 108, which is 8 pixels from the left edge at
    // 100, so the later rule moves it there.
    EXPECT_EQ(SnapPlayList(gfx::Rect::FromSize(105, 250, 451, 562), work, narrow, 451),
              (gfx::Point{100, 250}))
        << "aligning the left edges wins over docking to the right edge";
    // Snapped onto the work area's left edge, then within reach of the main window's left edge.
    const gfx::Rect atLeft = gfx::Rect::FromSize(8, 200, 291, 135);
    // Here 4 first snaps to the work area's 0, and 0 is within 10 of the main window's left edge,
    // so 8 is the result.
    EXPECT_EQ(SnapPlayList(gfx::Rect::FromSize(4, 250, 451, 562), work, atLeft, 451),
              (gfx::Point{8, 250}));
}

TEST(PlayListSnap, DockingUsesScreenPositionsWhenAPanelTakesTheCorner) {
    const gfx::Rect work{40, 30, 1024, 768};
    const gfx::Rect main = gfx::Rect::FromSize(300, 200, 291, 135);
    // The main window's right edge is 300 + 291 = 591 on the screen, and the result is that same
    // number, with no offset for the work area's origin at 40, 30.
    EXPECT_EQ(SnapPlayList(gfx::Rect::FromSize(595, 250, 451, 562), work, main, 451),
              (gfx::Point{591, 250}));
}

TEST(ResizeGrip, EdgesFollowThePointerWithinTheLimits) {
    const gfx::Rect screen{0, 0, 1024, 768};
    const gfx::Rect start = gfx::Rect::FromSize(100, 100, 451, 562); // right 551, bottom 662
    struct Case {
        const char* what;
        int dx, dy;
        gfx::Rect expected;
    };
    // Each axis is judged on its own, and a refused one keeps the size it had in start instead of
    // stopping at the limit. The smallest size taken is 292 by 201. The right and bottom edges
    // must stay below the screen's: 551 + 472 = 1023 passes, 551 + 473 = 1024 does not.
    const Case cases[] = {
        {"grow", 20, 30, gfx::Rect::FromSize(100, 100, 471, 592)},
        {"shrink", -100, -200, gfx::Rect::FromSize(100, 100, 351, 362)},
        {"down to 292 x 201", -159, -361, gfx::Rect::FromSize(100, 100, 292, 201)},
        {"291 wide is refused, the height still follows", -160, -100,
         gfx::Rect::FromSize(100, 100, 451, 462)},
        {"200 high is refused", -10, -362, gfx::Rect::FromSize(100, 100, 441, 562)},
        {"right edge at the screen's width is refused", 473, 0, start},
        {"just inside it", 472, 0, gfx::Rect::FromSize(100, 100, 923, 562)},
        {"bottom edge at the screen's height is refused", 0, 106, start},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResizeStep(start, c.dx, c.dy, screen), c.expected) << c.what;
}

// Six pixels a character, as a fixed-pitch font measures.
int SixPerCharacter(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte Cyrillic
    // letter counts once and measures 6 pixels.
    int n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return 6 * n;
}

TEST(FitText, CutsThreeCharactersAtATimeAndMarksTheCut) {
    struct Case {
        const char* text;
        int maxWidth;
        const char* expected;
    };
    const Case cases[] = {
        {"Artist - Song", 78, "Artist - Song"},
        {"Artist - Song", 77, "Artist - S..."}, // 13 -> 10 characters
        {"Artist - Song", 40, "Arti..."},       // 13 -> 10 -> 7 -> 4; "..." is not counted
        {"Artist - Song", 5, "A"},              // 4 -> 1 still does not fit: no "..."
        {"abc", 6, "abc"},                      // three characters are never cut
        {"abcd", 6, "a..."},
        {"   ", 0, "   "}, // blank texts stay as they are
        {"", 0, ""},
        {"Группа - Песня", 60, "Группа -..."}, // cut by characters, not bytes
    };
    // The Cyrillic case runs from 14 characters (84 pixels) over 11 (66) to 8 (48), the first that
    // fits in 60.
    for (const Case& c : cases)
        EXPECT_EQ(FitText(c.text, c.maxWidth, SixPerCharacter), c.expected)
            << '"' << c.text << "\" in " << c.maxWidth;
}

TEST(PlayListRows, SelectedLookWinsOverPlaying) {
    struct Case {
        ui::RowState state;
        int index;
        RowLook look;
    };
    const Case cases[] = {
        {{false, false}, 3, RowLook::Normal},  {{false, false}, 2, RowLook::Playing},
        {{true, false}, 2, RowLook::Selected}, {{true, true}, 2, RowLook::Selected},
        {{true, true}, 4, RowLook::Selected},
    };
    // Row 2 is the current track in every case. The second flag of the state changes nothing in
    // the look.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseRowLook(c.state, c.index, 2), c.look) << c.index;
    EXPECT_EQ(ColorsOf(RowLook::Selected).background, gfx::RGB(55, 36, 36));
    EXPECT_EQ(ColorsOf(RowLook::Selected).title, gfx::RGB(255, 128, 128));
    EXPECT_EQ(ColorsOf(RowLook::Playing).background, gfx::RGB(80, 80, 80));
    EXPECT_EQ(ColorsOf(RowLook::Normal).background, gfx::RGB(0, 0, 0));
}

TEST(PlayListRows, PartsOfARow) {
    // The text begins 4 pixels after the 11-pixel icon and ends 4 before the row's right edge,
    // 424. The 30-pixel time ends 5 before that, so it starts at 389, which leaves the title 358
    // pixels.
    const RowGeometry g = LayOutRow({0, 30, 428, 60}, 11, 12, 30, 12);
    EXPECT_EQ(g.text, (gfx::Rect{15, 30, 424, 60}));
    EXPECT_EQ(g.icon, (gfx::Point{0, 39}));
    EXPECT_EQ(g.title, (gfx::Point{15, 30}));
    EXPECT_EQ(g.duration, (gfx::Point{389, 30})) << "5 pixels left of the text's right edge";
    EXPECT_EQ(g.info, (gfx::Point{15, 47}));
    EXPECT_EQ(g.titleMaxWidth, 389 - 4 - 15 - 12) << "after the number, 4 pixels before the time";
    // The two heights are halved separately: 30 / 2 - 13 / 2 = 15 - 6 = 9, whereas halving the
    // difference of 17 would give 8.
    EXPECT_EQ(LayOutRow({0, 0, 428, 30}, 11, 13, 30, 12).icon.y, 9) << "halves truncate";
}

} // namespace
