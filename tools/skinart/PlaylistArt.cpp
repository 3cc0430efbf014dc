#include "tools/skinart/PlaylistArt.h"

#include "tools/skinart/Art.h"
#include "tools/skinart/Icons.h"
#include "tools/skinart/Key.h"
#include "tools/skinart/Palette.h"
#include "tools/skinart/PixelFont.h"

namespace quib::skinart {

namespace {

namespace pal = palette;

constexpr int kW = 451;
constexpr int kDockH = 19;
constexpr int kBarH =
    1200; // side bars and borders: vertically uniform, tall enough to need no stretch
constexpr int kTabRowH = 21;
constexpr int kTabW = 84;
constexpr int kTopPanelH = 4;
constexpr int kBottomPanelH = 33;
constexpr int kBottomBarH = 12;
constexpr int kPanelLeft = 4;
constexpr int kPanelW = kW - 8;
constexpr int kScrollW = 7;

constexpr Pixel kFrame = Rgb(39, 40, 46); // outer frame below the title
constexpr Pixel kBezel = Rgb(45, 47, 54); // panels around the list, the active tab's floor
constexpr Pixel kBezelLow = Rgb(37, 39, 45);
constexpr Pixel kTabIdleTop = Rgb(36, 37, 43);
constexpr Pixel kTabIdleBottom = Rgb(30, 31, 36);
constexpr Pixel kTabActiveTop = Rgb(64, 67, 76);
constexpr Pixel kTrack = Rgb(18, 18, 21);
constexpr Pixel kListBack = Rgb(0, 0, 0);

Bitmap TopDock() {
    // Only the top corners are round: the shape runs on below the picture into the side bars,
    // and its gradient ends on the last row in the side bars' colour.
    Bitmap dock(kW, kDockH, pal::kKey);
    FillRoundRect(dock, {0, 0, kW, kDockH + 8}, 6, pal::kOutline, pal::kOutline, Edge::Hard);
    FillRoundRect(dock, {1, 1, kW - 1, kDockH + 8}, 5, pal::kChassisTop, kFrame, Edge::Smooth,
                  kDockH - 1);
    HLine(dock, 6, kW - 6, 1, pal::kChassisRim);
    const int titleW = PixelFont::TextWidth("QUIB PLAYLIST");
    const int x = (kW - titleW) / 2;
    PixelFont::Draw(dock, x, 7, "QUIB", pal::kAccent);
    PixelFont::Draw(dock, x + PixelFont::TextWidth("QUIB "), 7, "PLAYLIST", pal::kEngraved);
    return dock;
}

Bitmap SideBar(bool left) {
    Bitmap bar(4, kBarH, kFrame);
    VLine(bar, left ? 0 : 3, 0, kBarH, pal::kOutline);
    return bar;
}

// The bezel around the list: three pixels of panel colour, then a dark line on the list side.
Bitmap Border(bool left) {
    Bitmap border(4, kBarH, kBezel);
    VLine(border, left ? 3 : 0, 0, kBarH, pal::kOutline);
    return border;
}

Bitmap TabRow() {
    return Bitmap(kPanelW, kTabRowH, kFrame);
}

Bitmap Tab(bool active) {
    Bitmap tab(kTabW, kTabRowH, kFrame);
    if (active) {
        // A lit edge on top; the body ends in the panel colour on the last row, where the tab
        // meets the frame around the list.
        const Rect body{0, 0, kTabW - 2, kTabRowH + 4};
        FillRoundRect(tab, body, 3, pal::kAccent, pal::kAccent, Edge::Smooth);
        FillVerticalGradient(tab, {0, 2, body.right, kTabRowH}, kTabActiveTop, kBezel);
    } else {
        FillRoundRect(tab, {0, 2, kTabW - 2, kTabRowH + 4}, 3, kTabIdleTop, kTabIdleBottom,
                      Edge::Smooth);
        HLine(tab, 0, kTabW - 2, kTabRowH - 1, kBezelLow);
    }
    return tab;
}

Bitmap TopPanel() {
    Bitmap panel(kPanelW, kTopPanelH, kBezel);
    HLine(panel, 4, kPanelW - 4, kTopPanelH - 1, pal::kOutline);
    return panel;
}

Bitmap BottomPanel() {
    Bitmap panel(kPanelW, kBottomPanelH, kBezel);
    FillVerticalGradient(panel, {0, 1, kPanelW, kBottomPanelH}, kBezel, kBezelLow);
    // No text: the panel is stretched to the window's width while the buttons on it keep
    // their places, so a label in it would slide under them.
    HLine(panel, 4, kPanelW - 4, 0, pal::kOutline);
    return panel;
}

Bitmap BottomBar() {
    constexpr int kRadius = 6;
    Bitmap bar(kW, kBottomBarH, pal::kKey);
    FillRoundRect(bar, {0, -kRadius - 2, kW, kBottomBarH}, kRadius, pal::kOutline, pal::kOutline,
                  Edge::Hard);
    FillRoundRect(bar, {1, -kRadius - 2, kW - 1, kBottomBarH - 1}, kRadius - 1, kFrame, kFrame,
                  Edge::Smooth);
    // The resize grip: a triangle of dots in the corner.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i <= j; ++i) {
            const int x = kW - 7 - 3 * i;
            const int y = 2 + 3 * j;
            Plot(bar, x, y, pal::kInkDim);
            Plot(bar, x + 1, y + 1, pal::kOutline);
        }
    return bar;
}

Bitmap ScrollCap(bool top) {
    Bitmap cap(kScrollW, 7, kListBack);
    const Rect groove = top ? Rect{1, 1, kScrollW - 1, 7 + 4} : Rect{1, -4, kScrollW - 1, 6};
    FillRoundRect(cap, groove, 2, kTrack, kTrack, Edge::Smooth);
    return cap;
}

Bitmap ScrollTrack() {
    Bitmap track(kScrollW, 16, kListBack);
    FillRect(track, {1, 0, kScrollW - 1, 16}, kTrack);
    return track;
}

Bitmap ScrollThumb() {
    Bitmap thumb(kScrollW, 20, kTrack);
    VLine(thumb, 0, 0, 20, kListBack);
    VLine(thumb, kScrollW - 1, 0, 20, kListBack);
    FillRoundRect(thumb, {1, 0, kScrollW - 1, 20}, 2, Rgb(104, 108, 120), Rgb(74, 78, 88),
                  Edge::Smooth);
    for (int y : {7, 9, 11})
        HLine(thumb, 2, kScrollW - 2, y, pal::kAccent);
    return thumb;
}

Bitmap RowIcon() {
    Bitmap icon(11, 12, kListBack);
    Stamp(icon, 3, 3, icons::Note(), pal::kAccentDeep);
    Stamp(icon, 2, 2, icons::Note(), pal::kAccent);
    return icon;
}

struct PanelButton {
    const char* file;
    int x, row; // row 0 lies at +2 in the bottom panel, row 1 at +16
    int width;
    KeyContent content;
};

std::vector<PanelButton> BottomButtons() {
    using namespace icons;
    return {
        {"AddBtn_skin.bmp", 16, 1, 51, {{&Plus()}, {}, "ADD"}},
        {"DelBtn_skin.bmp", 69, 1, 41, {{&Minus()}, {}, "DEL"}},
        {"MiscBtn_skin.bmp", 112, 1, 47, {{&Dots()}, {}, "MISC"}},
        {"SortBtn_skin.bmp", 161, 1, 68, {{&Sort()}, {}, "SORT"}},
        {"plsmanbtn_skin.bmp", 231, 1, 66, {{&Lists()}, {}, "PLAYLISTS"}},
        {"PlsOpt_skin.bmp", 8, 0, 21, {{&Gear()}, {}, ""}},
        {"PrevPLS_skin.bmp", 132, 0, 15, {{&SmallLeft()}, {}, ""}},
        {"NextPLS_skin.bmp", 147, 0, 15, {{&SmallRight()}, {}, ""}},
        {"QuickSearchBtn_skin.bmp", 261, 0, 182, {{&Search()}, {}, "QUICK SEARCH", false, 3, true}},
    };
}

// A push button's strip and, for keys (not entry fields), its pressed look beside it.
void AddKey(std::vector<Picture>& out, const std::string& file, const Bitmap& under,
            const Rect& body, const KeyContent& content) {
    out.push_back({file, Place::Skin, 4, KeyStrip(under, body, content, 4)});
    if (!content.field)
        out.push_back({PressedName(file), Place::Skin, 2, PressedStrip(under, body, content, 4)});
}

} // namespace

void AddPlaylistPictures(std::vector<Picture>& out) {
    const Bitmap dock = TopDock();
    out.push_back({"PlsTopDock_skin.bmp", Place::Skin, 1, dock.Clone()});
    const KeyContent menu{{&icons::Menu()}, {}, ""};
    const KeyContent close{{&icons::Close()}, {}, ""};
    const Rect titleBody{0, 0, 15, 13};
    AddKey(out, "PlsMenu_skin.bmp", Crop(dock, Rect::FromSize(7, 4, 16, 13)), titleBody, menu);
    AddKey(out, "PlsClose_skin.bmp", Crop(dock, Rect::FromSize(kW - 21, 4, 16, 13)), titleBody,
           close);
    out.push_back({"PlsLeftBar_skin.bmp", Place::Skin, 1, SideBar(true)});
    out.push_back({"PlsRightBar_skin.bmp", Place::Skin, 1, SideBar(false)});

    const Bitmap tabRow = TabRow();
    out.push_back({"TabCtrl_skin.bmp", Place::Skin, 1, tabRow.Clone()});
    const Bitmap under = Crop(tabRow, Rect::FromSize(0, 0, 15, kTabRowH));
    const Rect arrowBody{0, 4, 14, 17};
    AddKey(out, "TCN_skin.bmp", under, arrowBody, {{&icons::SmallRight()}, {}, ""});
    AddKey(out, "TCP_skin.bmp", under, arrowBody, {{&icons::SmallLeft()}, {}, ""});
    out.push_back({"ActiveTab_skin.bmp", Place::Skin, 1, Tab(true)});
    out.push_back({"CustomTab_skin.bmp", Place::Skin, 1, Tab(false)});
    out.push_back({"TopPanel_skin.bmp", Place::Skin, 1, TopPanel()});
    out.push_back({"PlsLBrdr_skin.bmp", Place::Skin, 1, Border(true)});
    out.push_back({"PlsRBrdr_skin.bmp", Place::Skin, 1, Border(false)});

    const Bitmap panel = BottomPanel();
    out.push_back({"BottomPanel_skin.bmp", Place::Skin, 1, panel.Clone()});
    for (const PanelButton& b : BottomButtons()) {
        const int height = b.row == 0 ? 12 : 14;
        const int top = b.row == 0 ? 2 : 16;
        const Bitmap back = Crop(panel, Rect::FromSize(b.x - kPanelLeft, top, b.width, height));
        AddKey(out, b.file, back, {0, 0, b.width - 1, height}, b.content);
    }
    out.push_back({"PlsBottomBar_skin.bmp", Place::Skin, 1, BottomBar()});

    out.push_back({"PlaylistScroll_down.bmp", Place::Skin, 1, ScrollCap(true)});
    out.push_back({"PlaylistScroll_up.bmp", Place::Skin, 1, ScrollCap(false)});
    out.push_back({"PlaylistScroll_skin.bmp", Place::Skin, 1, ScrollTrack()});
    out.push_back({"PlaylistScroll_thumb.bmp", Place::Skin, 1, ScrollThumb()});
    out.push_back({"switch_on.bmp", Place::Skin, 1, RowIcon()});
}

} // namespace quib::skinart
