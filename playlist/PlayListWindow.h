#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/i18n/Tr.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/RubberBand.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowDrag.h"
#include "playlist/DiscRows.h"
#include "playlist/MainPlayListLink.h"
#include "playlist/PlayListHost.h"
#include "playlist/PlayListLayout.h"
#include "playlist/PlayListOptions.h"
#include "playlist/PlayListState.h"
#include "playlist/QuickSearch.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinListBox.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinPopupMenu.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/controls/SkinTabs.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quib {

class PlayListCommands;
class PlayListPersistence;
class PlayListRowPainter;

// The playlist window: a borderless, resizable window drawn from the skin folder's pictures
// and shaped by the title picture's key colour. It shows one list per tab of the shared
// model, lets the user play a row by double-clicking it, reorder rows by dragging them, drop
// files on the list and add playlists from the tab bar's menu. Created hidden; the program
// shows it. "CloseBtn" only hides it.
//
// The tab strip's current tab is the model's current playlist; each list box mirrors its
// playlist's lines, or while the quick search is open the lines that match it (list row i
// is then model row ModelRow(i)). The bottom panel's buttons open menus of the commands of
// PlayListCommands; MenuBtn opens one menu of all of them. UI thread only.
class PlayListWindow : public ui::Window,
                       public MainPlayListLink,
                       public TabbedHost,
                       public ScrollBarHost {
public:
    // Reads every skin picture from state.programFolder + "Skins/MainSkin/". A missing
    // strictly loaded picture (the side bars and borders) ends the program at once; a missing
    // picture of the other required loads throws the loader's SkinFileError. state and
    // mainWindow are borrowed and must outlive the window.
    PlayListWindow(PlayListState& state, PlayListHost& mainWindow);
    ~PlayListWindow() override;

    // Lays the controls out again for the window's current size; the configuration calls it
    // after setting the saved bounds, the resize grip after every resize.
    void UpdateLayout();
    // Recomputes the window's shape from the title and bottom strips.
    void BuildWindowRegion();
    // Draws the window anew from the shared skin folder (after a change of skin, which the
    // caller has checked): pieces, button strips, tabs, scroll bar, row icon and shape. The
    // lists, their rows, the tabs and the window's place and size stay.
    void ReloadSkin();

    // MainPlayListLink
    ui::Window& ListWindow() override { return *this; }
    // Brings the current list's lines in step with the model's current playlist and paints
    // it at once (the current row's look follows CurrentTrack).
    void RepaintCurrentList() override;
    void SelectRow(int row) override;
    // The focused row of the current list as a model row, or -1.
    int SelectedRow() override;
    // The list of the current tab; never nullptr once the window stands.
    SkinListBox* CurrentList() override;
    int CurrentPlayList() const;

    PlayListState& State() { return state_; }
    PlayListHost& Host() { return mainWindow_; }
    PlayListCommands& Commands() { return *commands_; }
    PlayListOptions& Options() { return options_; }
    // Brings the rows' font, height, second line and the total time in step with Options().
    void ApplyOptions();

    // The model row shown as row listRow of the current list.
    int ModelRow(int listRow) const;
    // The selected rows and the focused row of the current list, as model rows.
    std::vector<int> SelectedModelRows();
    int FocusedModelRow();
    // Selects these model rows (those the list shows) with focus as the focused row.
    void SelectModelRows(const std::vector<int>& rows, int focus);
    // The current playlist's rows changed: the list shows them again (through the open quick
    // search) and the scroll bar and the total time follow.
    void ListChanged(const std::vector<int>& select);
    // Plays model row `row` of the current playlist as a double-click does.
    void PlayRow(int row);

    // A new playlist and its tab at the end; returns its index. The current tab stays.
    int AddPlayListTab(const std::string& caption);
    // Removes a playlist with its tab (never the last one).
    void RemovePlayListTab(int index);
    void SwitchToTab(int index);
    std::vector<std::string> TabNames() const;
    // The current tab's caption in an edit field over the tab: Enter or a click elsewhere
    // keeps the new name, Escape the old one.
    void StartRename();
    ui::LineEdit& RenameField() { return renameField_; }
    // The search field over the bottom panel; Escape closes it, the selection kept.
    void OpenQuickSearch();
    void CloseQuickSearch();
    bool Searching() const { return searching_; }
    ui::LineEdit& SearchField() { return searchField_; }
    // The popup a bottom-panel button or MenuBtn opens, by the button's name; nullptr for
    // another name.
    SkinPopupMenu* MenuOfButton(const std::string& buttonName);
    // The remaining and total time of the list, as the bottom panel shows it ("" when off).
    const std::string& TotalTimeText() const { return totalText_; }
    // Lets pending events run (long intakes).
    void PumpMessages();
    PlayListPersistence* Persistence() { return persistence_.get(); }
    // Keeps the lists between runs from now on (saved while running and at exit), or no
    // longer; nothing without a data folder. What was saved before stays on disk.
    void KeepPlayLists(bool keep);
    // The window's own keys (Delete, Enter, Ctrl+A, Ctrl+F, Ctrl+Tab...); false for another.
    bool PlayListKey(const ui::KeyEvent& e);

    // The one click handler of the buttons and the lists' double-clicks, and of the menus.
    void ControlClick(ui::Control& sender);
    void ControlClick(ui::MenuItem& sender);

    // The add menu's "Диск": appends the audio tracks of the CD in the drive SetCdDevice
    // names to the current playlist, or tells in a message that there is no drive or no
    // disc, adding nothing. Without a named drive it reads the only drive, or asks which
    // one when there are several.
    void AddDisc();
    // The drive (or a disc image) "Диск" reads; empty: the first drive.
    void SetCdDevice(std::string device) { cdDevice_ = std::move(device); }
    // The CD drives there are, and the choice among several (nothing: cancelled); both
    // replaceable so that a test can stand in for the machine and the user.
    std::function<std::vector<std::string>()> ListCdDrives = CdDrives;
    std::function<std::optional<std::string>(const std::vector<std::string>& drives)> ChooseCdDrive;
    // The message of AddDisc; replaceable so that a test can read it.
    std::function<void(const std::string& caption, const std::string& text)> ShowMessage;

    // One tick of Timer1: scrolls the current list down a row while it can go on.
    void StartupScrollTick();

    // TabbedHost
    std::vector<SkinListBox*>& Lists() override { return lists_; }
    ui::Control& ListParent() override { return *this; }
    void SetUpList(SkinListBox& list) override;

    SkinTabs& Tabs() { return *tabs_; }
    SkinScrollBar& PlsScrollBar() { return *scrollBar_; }
    ScrollShare& Scroll() { return scroll_; }
    SkinPopupMenu& AddPopup() { return addPopup_; }
    SkinPopupMenu& TabPopup() { return tabPopup_; }
    ui::Timer& Timer1() { return timer1_; }
    const gfx::Bitmap& ItemIcon() const { return itemIcon_; }
    // A control of the window by its name ("TopDock", "AddBtn", "Plist"...), or nullptr.
    ui::Control* FindControl(const std::string& name) const;

    bool MouseWheel(const ui::WheelEvent& e) override;
    // Keys the window does not use itself go to the player (PlayListHost::PlayerKey).
    bool KeyDown(const ui::KeyEvent& e) override;

protected:
    // Snapping to the work area's edges and docking to the main window.
    void BoundsChanging(gfx::Rect& proposed) override;

private:
    void Build();
    void BuildControls();
    void BuildMenus();
    void TellAboutDisc(const char* message);
    void ApplyToolTips();
    void LayOutPieces();
    void LoadPiecePictures();
    void LoadControlPictures();
    void StretchPieces();
    void SyncScrollBar(ui::ListBox& list);
    void SyncLines(SkinListBox& list, int playlist);
    std::vector<std::string> ShownLines(int playlist) const;
    void BuildCommandMenus();
    void RetranslateMenus();
    void PopupMenuOf(const std::string& buttonName);
    void RunSearch();
    void FinishRename(bool keep);
    void UpdateTotalTime();
    int RemainingFromRow();
    void PlaceFields();
    void PlaySelectedRow();
    void ListDragOver(ui::ListBox& list, gfx::Point pos);
    void ListDragDrop(ui::ListBox& list, gfx::Point pos);
    void TabChanged();
    void HookWindowDrag(ui::Control& handle);
    void HookResizeGrip(ui::Control& grip);
    PieceSizes MeasuredPieces() const;

    PlayListState& state_;
    PlayListHost& mainWindow_;
    std::string skinFolder_;
    ScrollShare scroll_;

    // Source pictures, kept so that a resize can stretch the pieces to their new sizes.
    gfx::Bitmap topDockPicture_;
    gfx::Bitmap leftBarPicture_;
    gfx::Bitmap rightBarPicture_;
    gfx::Bitmap tabBarPicture_;
    gfx::Bitmap topPanelPicture_;
    gfx::Bitmap bottomBarPicture_;
    gfx::Bitmap bottomPanelPicture_;
    gfx::Bitmap leftBorderPicture_;
    gfx::Bitmap rightBorderPicture_;
    gfx::Bitmap itemIcon_;
    std::unique_ptr<PlayListRowPainter> rowPainter_;

    // Children, owned by the window.
    SkinPanel* topDock_ = nullptr;
    SkinPanel* leftBar_ = nullptr;
    SkinPanel* rightBar_ = nullptr;
    SkinPanel* tabBar_ = nullptr;
    SkinPanel* topPanel_ = nullptr;
    SkinPanel* bottomBar_ = nullptr;
    SkinPanel* bottomPanel_ = nullptr;
    SkinPanel* leftBorder_ = nullptr;
    SkinPanel* rightBorder_ = nullptr;
    SkinButton* closeBtn_ = nullptr;
    SkinButton* menuBtn_ = nullptr;
    SkinButton* tcnBtn_ = nullptr;
    SkinButton* tcpBtn_ = nullptr;
    std::vector<SkinButton*> bottomButtons_; // in the order of kBottomButtons
    std::vector<SkinListBox*> lists_;
    SkinTabs* tabs_ = nullptr;
    SkinScrollBar* scrollBar_ = nullptr;

    SkinPopupMenu addPopup_;
    std::string cdDevice_;
    SkinPopupMenu tabPopup_;
    SkinPopupMenu delPopup_;
    SkinPopupMenu sortPopup_;
    SkinPopupMenu listsPopup_;
    SkinPopupMenu miscPopup_;
    SkinPopupMenu optPopup_;
    SkinPopupMenu mainPopup_;
    std::unique_ptr<PlayListCommands> commands_;
    PlayListOptions options_;
    SkinPanel* totalTime_ = nullptr;
    std::string totalText_;

    // The quick search: while it is open the current list shows only shown_.
    ui::LineEdit searchField_{*this};
    QuickSearch search_;
    bool searching_ = false;
    std::vector<int> shown_;
    // Selected rows the search hides, kept until the user selects in the searched view.
    std::vector<int> hiddenSelection_;
    int hiddenFocus_ = -1;
    ui::LineEdit renameField_{*this};
    int renaming_ = -1; // the tab being renamed
    i18n::LanguageSubscription menuLanguage_{[this] { RetranslateMenus(); }};
    std::unique_ptr<PlayListPersistence> persistence_; // last: it saves from the window
    ui::Timer timer1_;

    ui::WindowDrag drag_{*this};
    bool resizing_ = false;
    gfx::Point resizeFrom_;
    gfx::Rect resizeRect_;
    ui::RubberBand rubberBand_;
    i18n::LanguageSubscription language_; // the title follows a change of language
    std::unique_ptr<i18n::LanguageSubscription> toolTipLanguage_;
};

} // namespace quib
