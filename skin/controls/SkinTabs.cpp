/*
 * Shows a scrollable row of tabs and switches between the host's list boxes. Tabs and lists are
 * paired by position, so AddTab appends to both and DeleteTab removes from both. SetItemIndex
 * shows the chosen list and hides the others, while SetFirstTab decides which tabs are in view and
 * how wide the strip is. A click selects by the x that MouseDown stored.
 */
#include "skin/controls/SkinTabs.h"

#include <algorithm>

namespace quib {

SkinTabs::SkinTabs(ui::Control& owner, TabbedHost& host)
    : ui::CustomControl(owner.Parent())
    , host_(host) {}

// Changes the count that selection and painting are bounded by; no tab or list is created or
// removed.
void SkinTabs::SetCountItem(int n) {
    countItem_ = n;
    Invalidate();
}

void SkinTabs::SetItemIndex(int v) {
    // With three tabs -1 to 2 are accepted; -1 selects no tab and leaves every list hidden.
    if (v < -1 || v > countItem_ - 1)
        return;
    itemIndex_ = v;
    std::vector<SkinListBox*>& lists = host_.Lists();
    for (SkinListBox* list : lists)
        list->Hide();
    if (v >= 0 && v < static_cast<int>(lists.size())) {
        lists[v]->Show();
        lists[v]->Invalidate();
    }
}

// Adding does not select: the new list stays hidden until SetItemIndex picks it.
void SkinTabs::AddTab(const std::string& caption) {
    const int k = static_cast<int>(tabs_.size());
    SkinTab& tab = tabs_.emplace_back();
    tab.caption_ = caption;
    tab.Index = k;
    countItem_ = k + 1;
    // The same first tab is passed on purpose: the call fits the strip's width to the new number
    // of tabs.
    SetFirstTab(firstTab_);

    auto* list = new SkinListBox(&host_.ListParent()); // owned by the window
    list->SetName("Plist" + std::to_string(k + 1));
    host_.SetUpList(*list);
    list->Hide();
    list->SetDropTarget(true);
    host_.Lists().push_back(list);
}

void SkinTabs::SetRoom(int room) {
    room_ = room;
    SetFirstTab(firstTab_);
}

int SkinTabs::TabAt(int x) const {
    const int tab = Geometry().TabAt(x);
    // The geometry can name a place beyond the last tab; that becomes -1.
    return tab < TabCount() ? tab : -1;
}

void SkinTabs::ScrollTabs(int by) {
    SetFirstTab(firstTab_ + by);
}

// Scrolls no further than needed. With three tabs in view from 0, asking for tab 4 makes 2 the
// first, so 2, 3 and 4 show.
void SkinTabs::ShowTab(int index) {
    const int inView = Geometry().TabsInRoom(room_);
    if (index < firstTab_)
        SetFirstTab(index);
    else if (index >= firstTab_ + inView)
        SetFirstTab(index - inView + 1);
}

// Keeps the first tab where the strip still ends with the last one, and the strip no wider
// than its room.
void SkinTabs::SetFirstTab(int first) {
    const TabStripGeometry g = Geometry();
    // With 7 tabs and room for 3 the first tab can be at most 4. The lower bound of 0 matters when
    // all tabs fit, since std::clamp needs its limits in order.
    const int last = std::max(0, TabCount() - g.TabsInRoom(room_));
    firstTab_ = std::clamp(first, 0, last);
    SetSize(std::min(g.StripWidth(TabCount() - firstTab_), room_), Height());
    Invalidate();
}

void SkinTabs::RenameTab(int index, std::string caption) {
    if (index < 0 || index >= static_cast<int>(tabs_.size()))
        return;
    tabs_[static_cast<std::size_t>(index)].SetCaption(std::move(caption));
    Invalidate();
}

// The last remaining tab cannot be deleted, and an index out of range is ignored.
void SkinTabs::DeleteTab(int index) {
    const int count = static_cast<int>(tabs_.size());
    if (count <= 1 || index < 0 || index >= count)
        return;
    tabs_.erase(tabs_.begin() + index);
    for (int i = 0; i < count - 1; ++i)
        tabs_[static_cast<std::size_t>(i)].Index = i;
    countItem_ = count - 1;
    std::vector<SkinListBox*>& lists = host_.Lists();
    if (index < static_cast<int>(lists.size())) {
        SkinListBox* list = lists[static_cast<std::size_t>(index)];
        // The pointer leaves the vector before the list is destroyed, because SetItemIndex below
        // calls every list still in it.
        lists.erase(lists.begin() + index);
        delete list; // the window's child; a handler of its own may run this
    }
    // With four tabs and tab 2 current, deleting tab 0 gives 1, while deleting tab 2 keeps 2, now
    // the tab that followed. If the last tab, 3, was current and is deleted, 2 takes over.
    int current = itemIndex_;
    if (current > index || current >= countItem_)
        --current;
    itemIndex_ = -2; // so that SetItemIndex shows the list even when the index is the same
    SetItemIndex(current);
    // First the scroll position is fitted to the smaller count, then the current tab is brought
    // into view.
    SetFirstTab(firstTab_);
    ShowTab(itemIndex_);
    Invalidate();
}

void SkinTabs::Paint(ui::TextCanvas& canvas) {
    canvas.SetBrushColor(Color());
    canvas.FillRect(ClientRect());
    if (countItem_ == -1)
        return;
    const TabStripGeometry g = Geometry();
    // Bounded by both counts, since SetCountItem can set countItem_ above the number of tabs.
    for (int i = firstTab_; i < countItem_ && i < static_cast<int>(tabs_.size()); ++i) {
        const bool current = i == itemIndex_;
        canvas.Draw(g.TabLeft(i, current), 0, current ? activeTab_ : customTab_);
        canvas.SetTextColor(gfx::RGB(255, 255, 255));
        canvas.SetTextTransparent(true);
        const gfx::Point at = g.CaptionAt(i);
        canvas.TextOut(at.x, at.y, tabs_[i].Caption());
        canvas.SetTextTransparent(false);
    }
}

void SkinTabs::MouseDown(const ui::MouseEvent& e) {
    ui::CustomControl::MouseDown(e);
    // Click receives no mouse position, so the x of the press is kept for it.
    if (e.button == ui::MouseButton::Left)
        pressX_ = e.pos.x;
}

void SkinTabs::Click() {
    ui::CustomControl::Click();
    // A press beside the tabs gives -1 and keeps the selection.
    const int tab = TabAt(pressX_);
    if (tab >= 0)
        SetItemIndex(tab);
    Repaint();
}

} // namespace quib
