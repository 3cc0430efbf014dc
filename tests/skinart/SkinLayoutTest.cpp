// The pictures placed at the windows' fixed positions: every control inside its window
// and clear of its neighbours.
#include "tests/skinart/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace skintest;
using gfx::Rect;

// Coordinates are relative to the window. The right and bottom edges are exclusive, as the pixel
// loops in the face test assume.
struct Placed {
    std::string name;
    Rect rect;
};

// A control at (x, y) as large as one frame of its picture.
Placed At(const char* file, int x, int y, int frames = 1) {
    const gfx::Bitmap bmp = LoadSkin(file);
    // The frames of a strip lie side by side, so a frame is the width divided by their number and
    // the full height. Too small a number here makes the rectangle too wide and can report
    // overlaps that are not there.
    return {file, Rect::FromSize(x, y, bmp.Width() / frames, bmp.Height())};
}

// Takes each pair once by starting j after i. Clipping a control to the window must leave it
// unchanged, which proves that it lies inside. An empty rectangle overlaps nothing and would slip
// through the pair check, so emptiness is tested separately. Controls that merely share an edge
// pass, as the title buttons do.
void ExpectApart(const std::vector<Placed>& controls, const Rect& window) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Placed& a = controls[i];
        EXPECT_FALSE(a.rect.Empty()) << a.name;
        EXPECT_EQ(a.rect.Intersected(window), a.rect) << a.name << " reaches out of the window";
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Placed& b = controls[j];
            EXPECT_TRUE(a.rect.Intersected(b.rect).Empty()) << a.name << " overlaps " << b.name;
        }
    }
}

TEST(SkinLayout, MainWindowControlsFitTheFaceWithoutOverlapping) {
    // This gives 269, which the next test writes out as the x of close.bmp; change both together.
    const int closeX = 291 - 22;
    // Each title button sits left of the previous one by its own frame width.
    const int pinX = closeX - LoadSkin("StayonTop.bmp").Width() / 6;
    const int minX = pinX - LoadSkin("minimize.bmp").Width() / 4;
    // The two braced entries have no picture, so their sizes are written out. BitInfo covers y 37
    // to 45 and TimeBox y 57 to 72, two pixels above SeekBar_skin.bmp at 74.
    std::vector<Placed> controls = {
        At("close.bmp", closeX, 5, 4),
        At("StayonTop.bmp", pinX, 5, 6),
        At("minimize.bmp", minX, 5, 4),
        At("MENUBTN_skin.bmp", 7, 5, 4),
        At("Infobar_skin.bmp", 9, 23),
        At("SleepBTN_skin.bmp", 13, 40, 4),
        At("Repeat__skin.bmp", 12, 53, 6),
        At("SHUFFLE_skin.bmp", 32, 53, 6),
        At("CapRadio_skin.bmp", 57, 54, 6),
        At("Spectrum.bmp", 93, 36),
        {"BitInfo", Rect::FromSize(210, 37, 60, 8)},
        // The time box moves between 214 and 202 and is cut at the window's edge.
        {"TimeBox", Rect{202, 57, 291, 57 + 15}},
        At("SeekBar_skin.bmp", 9, 74),
        At("MUTEBTN_skin.bmp", 5, 82, 6),
        At("STOPBTN_skin.bmp", 90, 83, 4),
        At("PREVBTN_skin.bmp", 106, 83, 4),
        At("PlayPauseBtn_skin.bmp", 125, 83, 4),
        At("NEXTBTN_skin.bmp", 170, 83, 4),
        At("OPENBTN_skin.bmp", 190, 84, 4),
        At("EQBTN_skin.bmp", 234, 83, 4),
        At("Volumebar_skin.bmp", 7, 96),
    };
    ExpectApart(controls, {0, 0, 291, 135});
}

TEST(SkinLayout, ControlsOfTheMainWindowSitOnItsFaceNotOnTheCutOutline) {
    const gfx::Bitmap face = LoadSkin("main.bmp");
    ASSERT_FALSE(face.Empty());
    // The corner pixel supplies the cut-out colour, so the comparison below only means something
    // while the face is cut away at its top left.
    const gfx::Pixel key = face.At(0, 0);
    // The four arrays are matched by index, and the loop's bound of 6 must change with their
    // length. The positions repeat those of the test above.
    const char* const files[] = {"close.bmp",      "MENUBTN_skin.bmp",   "MUTEBTN_skin.bmp",
                                 "EQBTN_skin.bmp", "Volumebar_skin.bmp", "SeekBar_skin.bmp"};
    const int xs[] = {269, 7, 5, 234, 7, 9};
    const int ys[] = {5, 5, 82, 83, 96, 74};
    const int frames[] = {4, 4, 6, 4, 1, 1};
    for (int i = 0; i < 6; ++i) {
        const Placed p = At(files[i], xs[i], ys[i], frames[i]);
        for (int y = p.rect.top; y < p.rect.bottom; ++y)
            for (int x = p.rect.left; x < p.rect.right; ++x) {
                // This has to come before the pixel is read: ASSERT leaves the test at once, so At
                // is not asked for a point outside the face.
                ASSERT_TRUE(face.Contains(x, y)) << p.name << " reaches off the face";
                ASSERT_NE(face.At(x, y), key)
                    << p.name << " covers the cut-out at " << x << "," << y;
            }
    }
}

TEST(SkinLayout, PlaylistPiecesLineUpForTheDefaultWindow) {
    constexpr int W = 451, H = 562;
    const int dockH = LoadSkin("PlsTopDock_skin.bmp").Height();
    EXPECT_EQ(dockH, 19) << "the tabs sit at y 19";
    // The limit passed below is W - 4 = 447, so a frame starting at x 430 may be at most 17 pixels
    // wide.
    const Placed close = At("PlsClose_skin.bmp", W - 21, 4, 4);
    const Placed menu = At("PlsMenu_skin.bmp", 7, 4, 4);
    ExpectApart({close, menu}, {0, 0, W - 4, dockH});

    // These are placed from the right: TCN ends at 447 and TCP ends where TCN begins, so the tabs
    // starting at x 10 must end by 447 - tcnW - tcpW.
    const int tcnW = LoadSkin("TCN_skin.bmp").Width() / 4;
    const int tcpW = LoadSkin("TCP_skin.bmp").Width() / 4;
    const int tabs = 3 * LoadSkin("ActiveTab_skin.bmp").Width();
    ExpectApart({At("TCN_skin.bmp", W - tcnW - 4, 19, 4),
                 At("TCP_skin.bmp", W - 4 - tcnW - tcpW, 19, 4),
                 {"three tabs", Rect::FromSize(10, 19, tabs, 21)}},
                {4, 19, W - 4, 19 + 21});

    const int barH = LoadSkin("PlsBottomBar_skin.bmp").Height();
    const int panelH = LoadSkin("BottomPanel_skin.bmp").Height();
    const int panelTop = H - barH - panelH;
    // The two rows start 14 pixels apart, so an upper button taller than that would run into a
    // lower one that shares its columns.
    const std::vector<Placed> buttons = {
        At("DelBtn_skin.bmp", 69, panelTop + 16, 4),
        At("MiscBtn_skin.bmp", 112, panelTop + 16, 4),
        At("AddBtn_skin.bmp", 16, panelTop + 16, 4),
        At("SortBtn_skin.bmp", 161, panelTop + 16, 4),
        At("plsmanbtn_skin.bmp", 231, panelTop + 16, 4),
        At("PlsOpt_skin.bmp", 8, panelTop + 2, 4),
        At("PrevPLS_skin.bmp", 132, panelTop + 2, 4),
        At("NextPLS_skin.bmp", 147, panelTop + 2, 4),
        At("QuickSearchBtn_skin.bmp", 261, panelTop + 2, 4),
    };
    ExpectApart(buttons, {4, panelTop, W - 4, panelTop + panelH});

    // From the top come the dock, the tab row of 21 pixels and the top panel; the list gets what
    // is left above panelTop.
    const int listTop = dockH + 21 + LoadSkin("TopPanel_skin.bmp").Height();
    EXPECT_GT(panelTop - listTop, 10 * 30) << "room for ten rows of 30 pixels";
    // The left border runs from x 4 to the list at 8; the right one from W - 8 to the bar at W - 4.
    EXPECT_EQ(4 + LoadSkin("PlsLBrdr_skin.bmp").Width(), 8);
    EXPECT_EQ(W - 8 + LoadSkin("PlsRBrdr_skin.bmp").Width(), W - 4);
    const gfx::Bitmap icon = LoadSkin("switch_on.bmp");
    EXPECT_LE(icon.Height(), 30) << "the row icon fits a row";
}

} // namespace
