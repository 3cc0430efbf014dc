/*
 * Tests the tab bar together with the playlists it switches, the fixture acting as its host. The
 * bar works on the host's list vector, and list i belongs to tab i. There is one list more than
 * there are tabs: the fixture supplies the first, and adding a tab appends a hidden one for the
 * next tab. Choosing a tab, by click or by index, shows its list and hides the others.
 */
#include "skin/controls/SkinTabs.h"

#include "ControlTestSupport.h"
#include "platform/ui/ImageControl.h"

#include <gtest/gtest.h>

using namespace quib;
using namespace quibtest;

namespace {

constexpr gfx::Pixel kActive = 0x0000A0, kCustom = 0x00A000;

class QuibTabbedTest : public testing::Test, public TabbedHost {
protected:
    void SetUp() override {
        window = ShownWindow(451, 300);
        lists.push_back(new SkinListBox(window.get())); // the window's own first list
        auto* tabBar = new ui::ImageControl(window.get());
        tabs = new SkinTabs(*tabBar, *this);
        tabs->SetBounds(gfx::Rect::FromSize(10, 19, 451, 21));
        // The picture's width is the tab width, so n tabs take n * 60 pixels as long as the room
        // allows it.
        tabs->SetActiveTab(gfx::Bitmap(60, 21, kActive));
        tabs->SetCustomTab(gfx::Bitmap(60, 21, kCustom));
    }

    // Handed out by reference: lists the bar appends turn up in the fixture's own vector.
    std::vector<SkinListBox*>& Lists() override { return lists; }
    ui::Control& ListParent() override { return *window; }
    void SetUpList(SkinListBox& list) override {
        list.SetBounds(gfx::Rect::FromSize(8, 60, 428, 200));
        ++setUps;
    }

    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const SkinListBox* l : lists)
            shown.push_back(l->Visible());
        return shown;
    }

    std::unique_ptr<ui::Window> window;
    std::vector<SkinListBox*> lists;
    SkinTabs* tabs = nullptr;
    int setUps = 0;
};

} // namespace

TEST_F(QuibTabbedTest, TheFirstTabBringsAHiddenListForTheNext) {
    // Before the first tab the count reads -1, not 0; after it the count is 1.
    EXPECT_EQ(tabs->CountItem(), -1);
    EXPECT_EQ(tabs->Parent(), window.get()) << "lies on its owner's parent";
    tabs->AddTab("Default");
    EXPECT_EQ(tabs->CountItem(), 1);
    ASSERT_EQ(tabs->Tabs().size(), 1u);
    EXPECT_EQ(tabs->Tabs()[0].Caption(), "Default");
    EXPECT_EQ(tabs->Tabs()[0].Index, 0);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1]->Name(), "Plist1");
    EXPECT_FALSE(lists[1]->Visible());
    EXPECT_EQ(lists[1]->Parent(), window.get());
    EXPECT_EQ(setUps, 1);
    EXPECT_EQ(tabs->Width(), 60);
}

TEST_F(QuibTabbedTest, ClicksPickTheTabUnderThePressAndShowOnlyItsList) {
    // Two tabs share a caption on purpose, since tabs are told apart by index.
    for (const char* caption : {"Default", "New Pls", "New Pls"})
        tabs->AddTab(caption);
    tabs->SetItemIndex(0);
    EXPECT_EQ(tabs->Width(), 180);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));

    // Tabs are 60 wide, so x 130 falls into tab 130 / 60 = 2 and x 50 into tab 0.
    Click(*tabs, 130, 5);
    EXPECT_EQ(tabs->ItemIndex(), 2);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false}));
    Click(*tabs, 50, 5);
    EXPECT_EQ(tabs->ItemIndex(), 0);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
    const gfx::Bitmap& s = tabs->Surface();
    // Row 20 is the bottom row of the bar, and the columns lie next to tab edges, clear of the
    // captions.
    EXPECT_EQ(s.At(1, 20), kActive) << "painted at once after the click";
    EXPECT_EQ(s.At(61, 20), kCustom);
    EXPECT_EQ(s.At(179, 20), kCustom);
}

TEST_F(QuibTabbedTest, TabsBeyondTheRoomAreReachedByScrollingOneTabAtATime) {
    tabs->SetRoom(200); // three whole tabs of 60
    for (int i = 0; i < 6; ++i)
        tabs->AddTab("T" + std::to_string(i));
    tabs->SetItemIndex(0);
    EXPECT_EQ(tabs->Width(), 200);
    struct Step {
        int by, first, tabAtTen;
    } const steps[] = {{1, 1, 1}, {1, 2, 2}, {10, 3, 3}, {-1, 2, 2}, {-10, 0, 0}};
    for (const Step& s : steps) {
        tabs->ScrollTabs(s.by);
        EXPECT_EQ(tabs->FirstTab(), s.first) << s.by;
        Click(*tabs, 10, 5);
        EXPECT_EQ(tabs->ItemIndex(), s.tabAtTen) << "the tab shown at the left is hit";
    }
    // Scrolls no further than needed: tab 5 becomes the third whole tab, which puts 5 - 2 = 3
    // first.
    tabs->ShowTab(5);
    EXPECT_EQ(tabs->FirstTab(), 3) << "the last tab comes in at the right end";
    tabs->SetItemIndex(5);
    tabs->Repaint();
    // Tab 5 is drawn at (5 - 3) * 60 = 120.
    EXPECT_EQ(tabs->Surface().At(121, 20), kActive);
    EXPECT_EQ(tabs->Surface().At(1, 20), kCustom);
    // Tab 1 lies to the left of the shown ones and therefore becomes the first.
    tabs->ShowTab(1);
    EXPECT_EQ(tabs->FirstTab(), 1);
    // All six tabs need 360 pixels, so the scroll offset has to be given up.
    tabs->SetRoom(1000);
    EXPECT_EQ(tabs->FirstTab(), 0) << "every tab fits again";
    EXPECT_EQ(tabs->Width(), 360);
}

TEST_F(QuibTabbedTest, IndicesOutsideTheTabsChangeNothing) {
    for (const char* caption : {"Default", "New Pls", "New Pls"})
        tabs->AddTab(caption);
    tabs->SetItemIndex(1);
    // With three tabs, 3 and -2 are the nearest values that get ignored. -1 is valid: it selects
    // no tab and hides the lists.
    for (const int v : {3, -2}) {
        tabs->SetItemIndex(v);
        EXPECT_EQ(tabs->ItemIndex(), 1);
        EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));
    }
    tabs->SetItemIndex(-1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(QuibTabbedTest, AddingATabKeepsTheCurrentTabAndList) {
    tabs->AddTab("Default");
    tabs->SetItemIndex(0);
    tabs->Repaint();
    tabs->AddTab("New Pls");
    EXPECT_EQ(tabs->ItemIndex(), 0);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    tabs->Repaint();
    // The second tab covers columns 60 to 119.
    EXPECT_EQ(tabs->Surface().At(119, 20), kCustom) << "the new tab at the right end";
    tabs->AddTab("");
    EXPECT_EQ(tabs->Tabs()[2].Caption(), "") << "AddTab keeps an empty caption";
    SkinTab tab;
    // Set directly on a tab, an empty caption is replaced by "Default".
    tab.SetCaption("");
    EXPECT_EQ(tab.Caption(), "Default");
}
