#pragma once

#include "platform/gfx/Rect.h"

#include <array>

namespace quib {

// The playlist window's fixed geometry, in skin pixels.
inline constexpr int kPlayListLeft = 423;
inline constexpr int kPlayListTop = 107;
inline constexpr int kPlayListWidth = 451;
inline constexpr int kPlayListHeight = 562;
inline constexpr int kTabBarHeight = 21;
inline constexpr int kSideBarWidth = 4;
inline constexpr int kListLeft = 8;
inline constexpr int kListWidthInset = 23; // list width = W - 23
inline constexpr int kScrollBarWidth = 7;
inline constexpr int kRowHeight = 30;
inline constexpr gfx::Point kTabsAt{10, 19};
inline constexpr gfx::Point kMenuBtnAt{7, 4};
inline constexpr int kCloseBtnFromRight = 21;
inline constexpr int kTabButtonsTop = 19;
inline constexpr int kButtonFrames = 4;
inline constexpr int kTimer1IntervalMs = 1000;

// The nine buttons of the bottom panel, in the order they are created: name, skin file, left,
// and top below the panel's top.
struct BottomButton {
    const char* name;
    const char* file;
    int left;
    int topInPanel;
};
inline constexpr std::array<BottomButton, 9> kBottomButtons{{
    {"DelBtn", "DelBtn_skin.bmp", 69, 16},
    {"MiscBtn", "MiscBtn_skin.bmp", 112, 16},
    {"AddBtn", "AddBtn_skin.bmp", 16, 16},
    {"SortBtn", "SortBtn_skin.bmp", 161, 16},
    {"PlsManBtn", "plsmanbtn_skin.bmp", 231, 16},
    {"PlsOptBtn", "PlsOpt_skin.bmp", 8, 2},
    {"PrevPlsBtn", "PrevPLS_skin.bmp", 132, 2},
    {"NextPlsBtn", "NextPLS_skin.bmp", 147, 2},
    {"QuickSearchBtn", "QuickSearchBtn_skin.bmp", 261, 2},
}};

// The sizes of the skin pieces the layout depends on; a missing picture counts as 0.
struct PieceSizes {
    int dockHeight = 0;        // PlsTopDock_skin.bmp
    int topPanelHeight = 0;    // TopPanel_skin.bmp
    int bottomBarHeight = 0;   // PlsBottomBar_skin.bmp
    int bottomPanelHeight = 0; // BottomPanel_skin.bmp
    int leftBorderWidth = 0;   // PlsLBrdr_skin.bmp
    int rightBorderWidth = 0;  // PlsRBrdr_skin.bmp
    int tcnWidth = 0;          // one frame of TCN_skin.bmp
    int tcpWidth = 0;          // one frame of TCP_skin.bmp
};

// Where every piece of a W x H playlist window lies. The list, the scroll bar and the two
// borders fill the height between the top panel and the bottom panel.
struct PlayListLayout {
    gfx::Rect topDock;
    gfx::Point closeBtn;
    gfx::Point menuBtn;
    gfx::Rect leftBar;
    gfx::Rect rightBar;
    gfx::Rect tabBar;
    gfx::Point tcnBtn;
    gfx::Point tcpBtn;
    gfx::Rect topPanel;
    gfx::Rect bottomBar;
    gfx::Rect bottomPanel;
    gfx::Rect list;
    gfx::Rect scrollBar;
    gfx::Rect leftBorder;
    gfx::Rect rightBorder;
    std::array<gfx::Point, kBottomButtons.size()> bottomButtons;
};

PlayListLayout LayOutPlayList(int width, int height, const PieceSizes& pieces);
// The widest the tab strip may grow: from its left up to the tab buttons, which scroll it.
inline int TabStripRoom(const PlayListLayout& l) {
    return l.tcpBtn.x - kTabsAt.x;
}

// The scroll bar's range after a layout: Max = n - V div h, and whether the slider shows
// (the rows overflow the list).
struct ScrollRange {
    int max = 0;
    bool showSlider = false;
    friend bool operator==(const ScrollRange&, const ScrollRange&) = default;
};
ScrollRange ListScrollRange(int rowCount, int rowHeight, int listHeight);

} // namespace quib
