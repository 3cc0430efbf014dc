// The playlist window's parts beyond the skin's: the command menus, the quick search, renaming
// and closing tabs, the row options, the multi-row selection seen as model rows and the keys.

#include "platform/gfx/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextCanvas.h"
#include "playlist/PlayListCommands.h"
#include "playlist/PlayListMenus.h"
#include "playlist/PlayListRowPainter.h"
#include "playlist/PlayListSort.h"
#include "playlist/PlayListWindow.h"
#include "playlist/TrackText.h"

#include <algorithm>

namespace quib {

namespace {

constexpr int kTotalTimeWidth = 150;
constexpr int kTotalTimeHeight = 13;
constexpr int kFieldHeight = 16;

// FormatTime takes an int, so a sum beyond INT32_MAX is capped there instead of wrapping to a
// negative time.
std::string HoursText(long long seconds) {
    return FormatTime(static_cast<int>(std::min<long long>(seconds, INT32_MAX)));
}

} // namespace

// The items of addPopup_ already exist and only get the click handler here; the other six menus
// are filled from their entry tables and attached to the skin's menu painter. Every item ends in
// the one ControlClick.
void PlayListWindow::BuildCommandMenus() {
    auto click = [this](ui::MenuItem& item) { ControlClick(item); };
    for (auto& item : addPopup_.Items())
        item->OnClick = click;
    FillPlayListMenu(delPopup_, kDelMenuEntries, click);
    FillPlayListMenu(sortPopup_, kSortMenuEntries, click);
    FillPlayListMenu(listsPopup_, kListsMenuEntries, click);
    FillPlayListMenu(miscPopup_, kMiscMenuEntries, click);
    FillPlayListMenu(optPopup_, kOptMenuEntries, click);
    FillMainPlayListMenu(mainPopup_, click);
    for (SkinPopupMenu* popup :
         {&delPopup_, &sortPopup_, &listsPopup_, &miscPopup_, &optPopup_, &mainPopup_})
        state_.menuPainter.Attach(popup, nullptr);

    // Made before RetranslateMenus, whose last step, UpdateTotalTime, does nothing while this
    // panel is null. It starts hidden and UpdateTotalTime shows it if the option is on.
    totalTime_ = new SkinPanel(this);
    totalTime_->SetName("TotalTime");
    totalTime_->Hide();
    RetranslateMenus();
}

// Runs on a change of language and from ApplyOptions, since the items depend on both the language
// and options_. The total time holds translated words as well, so it is drawn again here.
void PlayListWindow::RetranslateMenus() {
    for (SkinPopupMenu* popup : {&addPopup_, &tabPopup_, &delPopup_, &sortPopup_, &listsPopup_,
                                 &miscPopup_, &optPopup_, &mainPopup_})
        RefreshPlayListMenu(*popup, options_);
    UpdateTotalTime();
}

SkinPopupMenu* PlayListWindow::MenuOfButton(const std::string& name) {
    if (name == "MenuBtn")
        return &mainPopup_;
    if (name == "DelBtn")
        return &delPopup_;
    if (name == "SortBtn")
        return &sortPopup_;
    if (name == "PlsManBtn")
        return &listsPopup_;
    if (name == "MiscBtn")
        return &miscPopup_;
    if (name == "PlsOptBtn")
        return &optPopup_;
    if (name == "AddBtn")
        return &addPopup_;
    return nullptr;
}

// The name must be one that MenuOfButton knows, as the result is used unchecked. The refresh just
// before opening makes the items match options_ as they are now.
void PlayListWindow::PopupMenuOf(const std::string& name) {
    SkinPopupMenu* popup = MenuOfButton(name);
    RefreshPlayListMenu(*popup, options_);
    popup->Popup(ui::CursorPos());
}

// During a search shown_ holds the matching model rows in ascending order. With shown_ = {2, 5,
// 9}, list row 1 is model row 5 and list row 3 gives -1. Without a search the row comes back
// unchanged, a negative one included.
int PlayListWindow::ModelRow(int listRow) const {
    if (!searching_)
        return listRow;
    return listRow >= 0 && listRow < static_cast<int>(shown_.size())
               ? shown_[static_cast<std::size_t>(listRow)]
               : -1;
}

std::vector<int> PlayListWindow::SelectedModelRows() {
    std::vector<int> rows = CurrentList()->SelectedRows();
    for (int& row : rows)
        row = ModelRow(row);
    return rows;
}

// A focused row that is not selected counts as none, so callers get -1 for it.
int PlayListWindow::FocusedModelRow() {
    SkinListBox* list = CurrentList();
    return list && list->Selected(list->ItemIndex()) ? ModelRow(list->ItemIndex()) : -1;
}

// The reverse of ModelRow. The binary search relies on shown_ being ascending: with {2, 5, 9},
// model row 5 becomes list row 1 and model row 6 becomes -1. Rows the search hides are dropped
// from the selection, and a hidden focus is passed on as -1.
void PlayListWindow::SelectModelRows(const std::vector<int>& rows, int focus) {
    auto listRow = [this](int row) {
        if (!searching_)
            return row;
        const auto it = std::lower_bound(shown_.begin(), shown_.end(), row);
        return it != shown_.end() && *it == row ? static_cast<int>(it - shown_.begin()) : -1;
    };
    std::vector<int> listRows;
    for (int row : rows)
        if (const int r = listRow(row); r >= 0)
            listRows.push_back(r);
    CurrentList()->SetSelectedRows(listRows, listRow(focus));
}

// Only the current playlist is filtered; the others give all their lines. The rows in shown_ index
// the model's lines directly, so shown_ must be computed anew after the playlist changes and
// before this is called.
std::vector<std::string> PlayListWindow::ShownLines(int playlist) const {
    const std::vector<std::string>& lines = state_.model.Lines(playlist);
    if (!searching_ || playlist != CurrentPlayList())
        return lines;
    std::vector<std::string> shown;
    shown.reserve(shown_.size());
    for (int row : shown_)
        shown.push_back(lines[static_cast<std::size_t>(row)]);
    return shown;
}

void PlayListWindow::ListChanged(const std::vector<int>& select) {
    // The search index describes the old lines, so it is dropped and shown_ rebuilt before the
    // list is synced from it.
    if (searching_) {
        search_.Forget();
        RunSearch();
    }
    SkinListBox& list = *CurrentList();
    SyncLines(list, CurrentPlayList());
    // An empty select leaves the selection as the sync left it; otherwise the first row given also
    // takes the focus.
    if (!select.empty())
        SelectModelRows(select, select.front());
    const ScrollRange range = ListScrollRange(list.Count(), list.ItemHeight(), list.Height());
    scrollBar_->SetMax(range.max);
    scrollBar_->SetShowSlider(range.showSlider);
    list.Repaint();
    UpdateTotalTime();
}

int PlayListWindow::AddPlayListTab(const std::string& caption) {
    const int index = state_.model.AddPlayList();
    tabs_->AddTab(caption);
    tabs_->ShowTab(tabs_->CountItem() - 1);
    tabs_->Repaint();
    return index;
}

void PlayListWindow::RemovePlayListTab(int index) {
    if (state_.model.PlayListCount() <= 1)
        return;
    // The search is closed while the rows in shown_ still belong to the playlist on view. The
    // rename is dropped because renaming_ is a tab index, which the deletion could shift.
    if (searching_)
        CloseQuickSearch();
    FinishRename(false);
    state_.model.RemovePlayList(index);
    tabs_->DeleteTab(index);
    // The tab strip settles which tab is current after the deletion, and the model follows it, so
    // this must come after DeleteTab.
    state_.model.SetCurrentPlayList(tabs_->ItemIndex());
    TabChanged();
    tabs_->Repaint();
}

void PlayListWindow::SwitchToTab(int index) {
    if (index < 0 || index >= tabs_->CountItem() || index == CurrentPlayList())
        return;
    tabs_->SetItemIndex(index);
    tabs_->ShowTab(index);
    TabChanged();
    tabs_->Repaint();
}

std::vector<std::string> PlayListWindow::TabNames() const {
    std::vector<std::string> names;
    for (const SkinTab& tab : tabs_->Tabs())
        names.push_back(tab.Caption());
    return names;
}

void PlayListWindow::StartRename() {
    const int index = CurrentPlayList();
    const int tabWidth = tabs_->ActiveTab().Width();
    renaming_ = index;
    // The tabs are taken to be equally wide. With tabs 60 wide, tab 2 puts the field 120 to the
    // right of the strip's left edge, and the field is widened to 80 so that there is room to
    // type.
    renameField_.SetBounds(gfx::Rect::FromSize(tabs_->Left() + index * tabWidth, tabs_->Top(),
                                               std::max(tabWidth, 80), tabs_->Height()));
    renameField_.SetText(tabs_->Tabs()[static_cast<std::size_t>(index)].Caption());
    renameField_.Show();
    renameField_.SelectAll();
    renameField_.SetFocus();
}

void PlayListWindow::FinishRename(bool keep) {
    if (renaming_ < 0)
        return;
    const int index = renaming_;
    // Cleared before the field is hidden, so that a second call arriving while the field hides or
    // loses the focus returns at once and cannot undo or repeat the outcome.
    renaming_ = -1;
    const std::string name = renameField_.Text();
    renameField_.Hide();
    if (keep && index < tabs_->CountItem())
        tabs_->RenameTab(index, name);
    tabs_->Repaint();
    if (SkinListBox* list = CurrentList())
        list->SetFocus();
}

void PlayListWindow::OpenQuickSearch() {
    PlaceFields();
    searchField_.Show();
    searchField_.SetFocus();
    searchField_.SelectAll();
    RunSearch();
}

// Filters the current list by the search field's text while keeping the whole selection, visible
// or not. Selected rows that do not match wait in hiddenSelection_ and return when a later text
// matches them. With rows 3 and 7 selected and matches {1, 7}, row 7 stays selected as list row 1
// and row 3 waits.
void PlayListWindow::RunSearch() {
    const PlayListModel& model = state_.model;
    // The index is built once and reused for each new text until Forget drops it. It takes the
    // shown lines and the file paths, entry i of both being model row i.
    if (!search_.Indexed()) {
        std::vector<std::string> paths;
        paths.reserve(static_cast<std::size_t>(model.Count()));
        for (int i = 0; i < model.Count(); ++i)
            paths.push_back(model.CurrentItem(i).FileName);
        search_.Index(model.Lines(CurrentPlayList()), paths);
    }
    // Read as model rows before shown_ is replaced, because the list's row numbers still refer to
    // the old matches.
    std::vector<int> selected = SelectedModelRows();
    int focus = FocusedModelRow();
    if (searching_) {
        selected.insert(selected.end(), hiddenSelection_.begin(), hiddenSelection_.end());
        std::sort(selected.begin(), selected.end());
        if (focus < 0)
            focus = hiddenFocus_;
    }
    searching_ = true;
    shown_ = search_.Matches(searchField_.Text());
    hiddenSelection_.clear();
    for (int row : selected)
        if (!std::binary_search(shown_.begin(), shown_.end(), row))
            hiddenSelection_.push_back(row);
    // A focus of -1 is never among the matches, so it stays -1 here.
    hiddenFocus_ = std::binary_search(shown_.begin(), shown_.end(), focus) ? -1 : focus;
    SkinListBox& list = *CurrentList();
    SyncLines(list, CurrentPlayList());
    SelectModelRows(selected, focus);
    // New results start at the first match, wherever the list was scrolled before.
    list.SetTopIndex(0);
    SyncScrollBar(list);
    list.Repaint();
}

void PlayListWindow::CloseQuickSearch() {
    if (!searching_)
        return;
    // Selection and focus must be turned into model rows while searching_ and shown_ still
    // describe the list; after they are reset, ModelRow would return plain list rows. The rows
    // hidden by the search are then added back.
    std::vector<int> selected = SelectedModelRows();
    selected.insert(selected.end(), hiddenSelection_.begin(), hiddenSelection_.end());
    std::sort(selected.begin(), selected.end());
    const int focus = FocusedModelRow() >= 0 ? FocusedModelRow() : hiddenFocus_;
    hiddenSelection_.clear();
    hiddenFocus_ = -1;
    // Reset before SyncLines, which would otherwise fill the list with the filtered lines again.
    searching_ = false;
    shown_.clear();
    search_.Forget();
    searchField_.Hide();
    searchField_.SetText("");
    SkinListBox& list = *CurrentList();
    SyncLines(list, CurrentPlayList());
    SelectModelRows(selected, focus);
    SyncScrollBar(list);
    list.Repaint();
    list.SetFocus();
}

void PlayListWindow::PlaceFields() {
    if (bottomPanel_)
        searchField_.SetBounds(gfx::Rect::FromSize(bottomPanel_->Left() + 4,
                                                   bottomPanel_->Top() + 1,
                                                   bottomPanel_->Width() - 8, kFieldHeight));
    if (!totalTime_ || !bottomPanel_)
        return;
    // Right of the row of menu buttons, where the panel is empty: the search button fills the
    // right end of the row above.
    const int right = bottomPanel_->Left() + bottomPanel_->Width() - 4;
    int left = right - kTotalTimeWidth;
    int top = bottomPanel_->Top() + 3;
    if (const ui::Control* lastButton = FindControl("PlsManBtn")) {
        // The text gives way to the buttons. With right = 306 the left edge would be 156, but a
        // button ending at 200 moves it to 204. A 19 high button puts the top 3 below its own; a
        // button lower than the text leaves the tops level.
        left = std::max(left, lastButton->Bounds().right + 4);
        top = lastButton->Top() + std::max(0, (lastButton->Height() - kTotalTimeHeight) / 2);
    }
    // If the buttons reach past the right edge, the width becomes 0 and not negative.
    totalTime_->SetBounds({left, top, std::max(left, right), top + kTotalTimeHeight});
}

// The metrics go to the lists of all tabs, so that a later switch needs no update. ListChanged
// comes last because the scroll range depends on the new row height; its empty argument selects
// nothing new.
void PlayListWindow::ApplyOptions() {
    const RowMetrics metrics = RowMetricsOf(options_);
    rowPainter_->SetShowInfoLine(options_.secondLine);
    for (SkinListBox* list : lists_) {
        list->SetItemHeight(metrics.rowHeight);
        list->SetFont(ui::Font::Points("Tahoma", metrics.fontPoints));
        list->Invalidate();
    }
    RetranslateMenus();
    ListChanged({});
}

// The row play goes on from: the current one while its track goes on; else the row play would
// start, as the main window chooses it (the selected row, else the current one, else the
// first). A playlist other than the playing one remains whole while its track goes on.
int PlayListWindow::RemainingFromRow() {
    const PlayListModel& model = state_.model;
    const bool playingHere = model.PlayingPlayList == model.CurrentPlayList();
    // When the track plays in another playlist, 0 makes this whole list count as remaining.
    if (mainWindow_.TrackGoingOn())
        return playingHere ? model.CurrentTrack : 0;
    const int selected = SelectedRow();
    if (selected >= 0 && selected < model.Count())
        return selected;
    return playingHere && model.CurrentTrack >= 0 && model.CurrentTrack < model.Count()
               ? model.CurrentTrack
               : 0;
}

// "Осталось 12:30 из 1:02:03": the rows from the one play goes on from to the end (whole:
// the line follows the list, not the clock), and the whole list.
void PlayListWindow::UpdateTotalTime() {
    if (!totalTime_)
        return;
    if (!options_.showTotal) {
        totalText_.clear();
        totalTime_->Hide();
        return;
    }
    const PlayListModel& model = state_.model;
    // With rows of 60, 120 and 30 seconds and play going on from row 1, total is 210 and left is
    // 150. A negative length counts as 0, so it cannot reduce the sums.
    long long total = 0, left = 0;
    const int from = RemainingFromRow();
    for (int i = 0; i < model.Count(); ++i) {
        const int seconds = std::max(0, SecondsOfTime(model.CurrentItem(i).Time));
        total += seconds;
        if (i >= from)
            left += seconds;
    }
    totalText_ = std::string(i18n::Tr("Осталось")) + " " + HoursText(left) + " " + i18n::Tr("из") +
                 " " + HoursText(total);
    // Sets the panel's width, which the picture below is made to fit.
    PlaceFields();
    const int width = std::max(1, totalTime_->Width());
    gfx::Bitmap picture(width, kTotalTimeHeight, 0);
    ui::TextCanvas canvas(picture);
    canvas.SetFont(ui::Font::Points("Tahoma", 7));
    canvas.SetTextColor(kInfoLineColor);
    canvas.SetTextTransparent(true);
    // Right-aligned with a margin of 2: a text 90 wide in a panel of 150 starts at 58. A text too
    // wide starts at 0 and loses its end.
    canvas.TextOut(std::max(0, width - canvas.TextWidth(totalText_) - 2), 0, totalText_);
    totalTime_->SetPicture(std::move(picture));
    totalTime_->Show();
}

// Handlers run inside this call and may change the lists or tabs, so a caller should not rely on
// rows it read before. Without an application object it does nothing.
void PlayListWindow::PumpMessages() {
    if (ui::Application* app = ui::Application::Current())
        app->ProcessMessages();
}

// True means the key is used up and KeyDown offers it to nobody else. Escape is taken only during
// a search and is otherwise left to the window and the player; Enter plays whatever modifiers are
// held.
bool PlayListWindow::PlayListKey(const ui::KeyEvent& e) {
    const ui::ShiftState& m = e.shift;
    if (e.key == ui::Key::Tab && m.control) {
        commands_->StepPlayList(m.shift ? -1 : 1);
        return true;
    }
    if (e.key == ui::Key::Letter && e.letter == 'F' && m.control && !m.shift) {
        OpenQuickSearch();
        return true;
    }
    if (e.key == ui::Key::Letter && e.letter == 'A' && m.control && !m.shift) {
        CurrentList()->SelectAll();
        return true;
    }
    if (e.key == ui::Key::Delete && !m.control && !m.shift) {
        commands_->RemoveSelected();
        return true;
    }
    if (e.key == ui::Key::Enter) {
        PlaySelectedRow();
        return true;
    }
    if (e.key == ui::Key::Escape && searching_) {
        CloseQuickSearch();
        return true;
    }
    return false;
}

} // namespace quib
