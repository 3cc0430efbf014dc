/*
 * Composes a picture of the 451 by 562 playlist window. PlaylistLayout first works out the
 * vertical positions from the heights of the pieces. The Draw functions then paint the frame,
 * rows, tabs, scroll bar and bottom buttons in that order, and the frame must come first because
 * its panels would cover the tabs and buttons. At the end the window is set on the desktop and its
 * key-coloured parts are cut out.
 */
#include "tools/skinpreview/PreviewDraw.h"
#include "tools/skinpreview/SkinPreview.h"

#include "tools/skinart/PixelFont.h"

#include <string>

namespace quib::skinpreview {

namespace {

using gfx::Bitmap;
using gfx::Rect;
using skinart::PixelFont;
using skinart::Rgb;

constexpr int W = 451, H = 562;

// The window's vertical layout at creation, from the heights of its pieces.
struct PlaylistLayout {
    // The dock, a 21-high tab strip and the top panel stack down from the top; the bottom bar and
    // the panel stack up from H. Members are initialised in the order of this declaration, and
    // later ones use earlier ones, so the order must stay.
    int dockH, topPanelTop, bottomBarTop, panelTop;
    Rect list;

    explicit PlaylistLayout(const SkinFiles& skin)
        : dockH(skin.Get("PlsTopDock_skin.bmp").Height())
        , topPanelTop(dockH + 21)
        , bottomBarTop(H - skin.Get("PlsBottomBar_skin.bmp").Height())
        , panelTop(bottomBarTop - skin.Get("BottomPanel_skin.bmp").Height()) {
        const int listTop = topPanelTop + skin.Get("TopPanel_skin.bmp").Height();
        // The list takes the height left between. Across, it spans 8 up to 436, then come 7
        // columns of scroll bar and the right border at 443.
        list = Rect::FromSize(8, listTop, W - 23, panelTop - listTop);
    }
};

void Button(Bitmap& win, const SkinFiles& skin, const char* file, int x, int y, int frame) {
    const Bitmap& strip = skin.Get(file);
    if (!strip.Empty())
        Place(win, x, y, Frame(strip, 4, frame));
}

int FrameWidth(const SkinFiles& skin, const char* file) {
    return skin.Get(file).Width() / 4;
}

void DrawFrame(Bitmap& win, const SkinFiles& skin, const PlaylistLayout& l, bool active) {
    const int hover = active ? 1 : 0;
    Place(win, 0, 0, skin.Get("PlsTopDock_skin.bmp"));
    Button(win, skin, "PlsClose_skin.bmp", W - 21, 4, hover);
    Button(win, skin, "PlsMenu_skin.bmp", 7, 4, 0);
    Stretch(win, Rect::FromSize(0, l.dockH, 4, H - l.dockH), skin.Get("PlsLeftBar_skin.bmp"));
    Stretch(win, Rect::FromSize(W - 4, l.dockH, 4, H - l.dockH), skin.Get("PlsRightBar_skin.bmp"));
    Stretch(win, Rect::FromSize(4, l.dockH, W - 8, 21), skin.Get("TabCtrl_skin.bmp"));
    // The two strips stand right to left from the right side bar: with frames 15 wide, TCN at 432
    // and TCP at 417.
    const int tcnW = FrameWidth(skin, "TCN_skin.bmp");
    Button(win, skin, "TCN_skin.bmp", W - tcnW - 4, 19, hover);
    Button(win, skin, "TCP_skin.bmp", W - 4 - tcnW - FrameWidth(skin, "TCP_skin.bmp"), 19, 0);
    Place(win, 4, l.topPanelTop, skin.Get("TopPanel_skin.bmp"));
    // Painted after the side bars, which were stretched down to H, so it covers their lower ends
    // where they overlap.
    Place(win, 0, l.bottomBarTop, skin.Get("PlsBottomBar_skin.bmp"));
    Place(win, 4, l.panelTop, skin.Get("BottomPanel_skin.bmp"));
    const Bitmap& lb = skin.Get("PlsLBrdr_skin.bmp");
    const Bitmap& rb = skin.Get("PlsRBrdr_skin.bmp");
    // Both borders run exactly the height of the list, from its top to the bottom panel.
    Stretch(win, {4, l.list.top, 4 + lb.Width(), l.panelTop}, lb);
    Stretch(win, {W - 8, l.list.top, W - 8 + rb.Width(), l.panelTop}, rb);
}

// Rows as the row painter draws them: icon on the list's black, then the text area in
// one of three looks, the title line and the grey second line.
void DrawRows(Bitmap& win, const SkinFiles& skin, const Rect& list, bool active) {
    skinart::FillRect(win, list, 0);
    const Bitmap& icon = skin.Get("switch_on.bmp");
    const char* const titles[] = {"Morning Tide - Harbour Lights",
                                  "The Quiet Engines - Paper Satellites",
                                  "Lumen - Fifteen Minutes of Rain (Extended Mix With a Long Name)",
                                  "Northbound - Static",
                                  "Cassette Club - Warm Tape",
                                  "Vela - Slow Orbit",
                                  "Marble Hall - Open Windows"};
    // Indexes count from 0, so the current row shows number 2 and the selected one 5, or 4 when
    // active.
    const int current = 1, selected = active ? 3 : 4;
    for (int i = 0; i < 7; ++i) {
        const Rect row = Rect::FromSize(list.left, list.top + 30 * i, list.Width(), 30);
        const Rect text{row.left + icon.Width() + 4, row.top, row.right - 4, row.bottom};
        gfx::Pixel back = 0, ink = Rgb(255, 255, 255);
        // Selected is tested first and would win if one row were both.
        if (i == selected) {
            back = Rgb(55, 36, 36);
            ink = Rgb(255, 128, 128);
        } else if (i == current) {
            back = Rgb(80, 80, 80);
        }
        skinart::FillRect(win, text, back);
        // Centres the icon in the 30-high row: a 16-high one starts 7 rows down.
        Place(win, row.left, row.top + 15 - icon.Height() / 2, icon);
        PixelFont::Draw(win, text.left, row.top + 4, std::to_string(i + 1) + ". " + titles[i], ink);
        // Measuring the text makes it end 5 pixels short of the text area's right edge.
        PixelFont::Draw(win, text.right - 5 - PixelFont::TextWidth("3:41"), row.top + 4, "3:41",
                        ink);
        PixelFont::Draw(win, text.left, row.bottom - 11, ".::3.45 MB 44 KHZ - 128 KBPS",
                        Rgb(128, 128, 128));
    }
}

void DrawTabs(Bitmap& win, const SkinFiles& skin, bool active) {
    const Bitmap& activeTab = skin.Get("ActiveTab_skin.bmp");
    const Bitmap& customTab = skin.Get("CustomTab_skin.bmp");
    const char* const captions[] = {"Default", "New Pls", "New Pls"};
    const int currentTab = active ? 1 : 0;
    const int a = activeTab.Width();
    for (int i = 0; i < 3; ++i) {
        if (i == currentTab)
            Place(win, 10 + i * a, 19, activeTab);
        else
            Place(win, 10 + i * customTab.Width(), 19, customTab);
        // Captions step by the active tab's width, which fits the custom tabs when both pictures
        // are equally wide.
        PixelFont::Draw(win, 10 + i * a + 6, 19 + 6, captions[i], Rgb(255, 255, 255));
    }
}

void DrawScrollBar(Bitmap& win, const SkinFiles& skin, const Rect& list, bool active) {
    // The picture named "down" is the one drawn at the top.
    const Bitmap& top = skin.Get("PlaylistScroll_down.bmp");
    const Bitmap& bottom = skin.Get("PlaylistScroll_up.bmp");
    const Bitmap& slider = skin.Get("PlaylistScroll_thumb.bmp");
    const Rect bar = Rect::FromSize(list.right, list.top, 7, list.Height());
    Place(win, bar.left, bar.top, top);
    Stretch(win, {bar.left, bar.top + top.Height(), bar.right, bar.bottom - bottom.Height()},
            skin.Get("PlaylistScroll_skin.bmp"));
    Place(win, bar.left, bar.bottom - bottom.Height(), bottom);
    if (active) {
        // The room the slider can move in. With a bar of 300, ends of 10 and a slider of 20 it is
        // 260, so the slider stands 10 + 86 = 96 below the top.
        const int track = bar.Height() - bottom.Height() - top.Height() - slider.Height();
        Place(win, bar.left, bar.top + top.Height() + track / 3, slider);
    }
}

void DrawBottomButtons(Bitmap& win, const SkinFiles& skin, int panelTop, bool active) {
    struct Bottom {
        const char* file;
        int x, dy;
        // Picks the hover look, frame 1, in the active view; otherwise frame 0 is shown.
        bool hoverWhenActive;
    };
    const Bottom buttons[] = {
        {"DelBtn_skin.bmp", 69, 16, false},        {"MiscBtn_skin.bmp", 112, 16, false},
        {"AddBtn_skin.bmp", 16, 16, true},         {"SortBtn_skin.bmp", 161, 16, false},
        {"plsmanbtn_skin.bmp", 231, 16, false},    {"PlsOpt_skin.bmp", 8, 2, false},
        {"PrevPLS_skin.bmp", 132, 2, false},       {"NextPLS_skin.bmp", 147, 2, true},
        {"QuickSearchBtn_skin.bmp", 261, 2, true},
    };
    for (const Bottom& b : buttons)
        Button(win, skin, b.file, b.x, panelTop + b.dy, active && b.hoverWhenActive ? 1 : 0);
}

} // namespace

Bitmap PlaylistMockup(const SkinFiles& skin, bool active) {
    const PlaylistLayout layout(skin);
    Bitmap win(W, H, Rgb(212, 208, 200));
    DrawFrame(win, skin, layout, active);
    DrawRows(win, skin, layout.list, active);
    DrawTabs(win, skin, active);
    DrawScrollBar(win, skin, layout.list, active);
    DrawBottomButtons(win, skin, layout.panelTop, active);

    // The shape: key-coloured pixels of the title and the bottom bar, by the title's key.
    Bitmap out = OnDesktop(win);
    const Bitmap& dock = skin.Get("PlsTopDock_skin.bmp");
    if (!dock.Empty()) {
        // Holds just the title and the bottom bar, so the cut tests their own pixels and not the
        // buttons drawn over them in win. The rows between the two bands are left alone.
        Bitmap composed(W, H);
        Place(composed, 0, 0, dock);
        Place(composed, 0, layout.bottomBarTop, skin.Get("PlsBottomBar_skin.bmp"));
        KeyCut(out, composed, 10, 10, {0, 0, W, layout.dockH}, dock.At(0, 0));
        KeyCut(out, composed, 10, 10, {0, layout.bottomBarTop, W, H}, dock.At(0, 0));
    }
    return out;
}

} // namespace quib::skinpreview
