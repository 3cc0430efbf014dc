/*
 * Computes where the pieces of the playlist window go, from the window's size and the sizes of the
 * skin pictures, and how far the list scrolls. Pieces of known size are placed from the edges
 * inward, and the list gets the height left between the two panels.
 */
#include "playlist/PlayListLayout.h"

#include <cstdint>

namespace quib {

PlayListLayout LayOutPlayList(int width, int height, const PieceSizes& p) {
    const int w = width, h = height;
    PlayListLayout l;
    l.topDock = {0, 0, w, p.dockHeight};
    l.closeBtn = {w - kCloseBtnFromRight, 4};
    l.menuBtn = kMenuBtnAt;
    l.leftBar = gfx::Rect::FromSize(0, p.dockHeight, kSideBarWidth, h - p.dockHeight);
    l.rightBar =
        gfx::Rect::FromSize(w - kSideBarWidth, p.dockHeight, kSideBarWidth, h - p.dockHeight);
    l.tabBar =
        gfx::Rect::FromSize(kSideBarWidth, p.dockHeight, w - 2 * kSideBarWidth, kTabBarHeight);
    l.tcnBtn = {w - p.tcnWidth - kSideBarWidth, kTabButtonsTop};
    l.tcpBtn = {w - kSideBarWidth - p.tcnWidth - p.tcpWidth, kTabButtonsTop};
    l.topPanel = gfx::Rect::FromSize(kSideBarWidth, p.dockHeight + kTabBarHeight,
                                     w - 2 * kSideBarWidth, p.topPanelHeight);
    l.bottomBar = gfx::Rect::FromSize(0, h - p.bottomBarHeight, w, p.bottomBarHeight);
    const int panelTop = h - p.bottomBarHeight - p.bottomPanelHeight;
    l.bottomPanel =
        gfx::Rect::FromSize(kSideBarWidth, panelTop, w - 2 * kSideBarWidth, p.bottomPanelHeight);
    const int listTop = l.topPanel.bottom;
    const int listHeight = panelTop - listTop;
    // The columns meet without gaps: at a width of 451 the list covers 8 to 436, the scroll bar
    // 436 to 443, and the right border starts at 443.
    l.list = gfx::Rect::FromSize(kListLeft, listTop, w - kListWidthInset, listHeight);
    l.scrollBar = gfx::Rect::FromSize(l.list.right, listTop, kScrollBarWidth, listHeight);
    l.leftBorder = gfx::Rect::FromSize(kSideBarWidth, listTop, p.leftBorderWidth, listHeight);
    l.rightBorder =
        gfx::Rect::FromSize(w - 2 * kSideBarWidth, listTop, p.rightBorderWidth, listHeight);
    for (std::size_t i = 0; i < kBottomButtons.size(); ++i)
        l.bottomButtons[i] = {kBottomButtons[i].left, panelTop + kBottomButtons[i].topInPanel};
    return l;
}

// Max counts whole visible rows: 20 rows of 30 in a height of 400 give 20 - 13 = 7. With 5 rows it
// is -8 and the slider is hidden, so a caller has to expect a negative max.
ScrollRange ListScrollRange(int rowCount, int rowHeight, int listHeight) {
    if (rowHeight <= 0)
        return {};
    // Widened before multiplying, so a long list cannot overflow an int.
    return {rowCount - listHeight / rowHeight, std::int64_t(rowCount) * rowHeight > listHeight};
}

} // namespace quib
