#pragma once

#include "platform/ui/CustomControl.h"
#include "skin/controls/SkinListBox.h"
#include "skin/controls/SkinTab.h"
#include "skin/logic/TabStripGeometry.h"

#include <climits>
#include <string>
#include <vector>

namespace quib {

// What the tab strip needs of the playlist window: its list boxes, one per tab and one more
// waiting for the next tab, and the set-up every playlist list gets.
class TabbedHost {
public:
    virtual ~TabbedHost() = default;
    virtual std::vector<SkinListBox*>& Lists() = 0;
    // The control the lists lie on (the playlist window).
    virtual ui::Control& ListParent() = 0;
    // Gives a list made by AddTab the playlist lists' set-up: drawing, font, events, its
    // place below the top panel and the height of Lists()[0].
    virtual void SetUpList(SkinListBox& list) = 0;
};

// The row of tabs above the playlist, one per playlist: the current tab drawn with the
// ActiveTab picture, the others with CustomTab, captions in white. Clicking a tab makes it
// current and shows its list. Tabs are only added.
class SkinTabs : public ui::CustomControl {
public:
    // Lies on owner's parent (the playlist window passes its tab-bar image). host is borrowed
    // and must outlive the strip.
    SkinTabs(ui::Control& owner, TabbedHost& host);

    const gfx::Bitmap& ActiveTab() const { return activeTab_; }
    void SetActiveTab(const gfx::Bitmap& picture) { activeTab_ = picture.Clone(); }
    const gfx::Bitmap& CustomTab() const { return customTab_; }
    void SetCustomTab(const gfx::Bitmap& picture) { customTab_ = picture.Clone(); }

    int ItemIndex() const { return itemIndex_; }
    // Ignored outside -1 .. CountItem - 1. Shows Lists()[v] and hides every other list; -1
    // shows none. Does not repaint the strip.
    void SetItemIndex(int v);
    // -1 while there are no tabs.
    int CountItem() const { return countItem_; }
    void SetCountItem(int n);
    const TQuibTabbs& Tabs() const { return tabs_; }

    // Appends a tab and the list box for the tab after it; the current tab stays.
    void AddTab(const std::string& caption);
    // A tab's new caption; an empty one leaves it as it is.
    void RenameTab(int index, std::string caption);
    // Removes tab `index` with its list box; the tabs after it move one place left. The
    // current tab stays the same tab, or becomes the one now at its place (the one before,
    // for the last). The last remaining tab is not removed.
    void DeleteTab(int index);

    // The widest the strip may grow, in pixels; tabs beyond it are reached by scrolling.
    // Unlimited until set.
    void SetRoom(int room);
    // The first tab in view. ScrollTabs moves it by whole tabs, as far as there are tabs
    // beyond the room; ShowTab scrolls the least that brings tab `index` into view.
    int FirstTab() const { return firstTab_; }
    // The tab under column x of the strip, or -1.
    int TabAt(int x) const;
    void ScrollTabs(int by);
    void ShowTab(int index);

    void MouseDown(const ui::MouseEvent& e) override;
    void Click() override;

protected:
    void Paint(ui::TextCanvas& canvas) override;

private:
    TabStripGeometry Geometry() const {
        return {activeTab_.Width(), customTab_.Width(), firstTab_};
    }
    void SetFirstTab(int first);
    int TabCount() const { return static_cast<int>(tabs_.size()); }

    TabbedHost& host_;
    gfx::Bitmap activeTab_;
    gfx::Bitmap customTab_;
    int itemIndex_ = 0;
    int countItem_ = -1;
    TQuibTabbs tabs_;
    int pressX_ = 0;
    int room_ = INT_MAX;
    int firstTab_ = 0;
};

} // namespace quib
