/*
 * Builds the playlist window from skin pieces and keeps its list boxes, scroll bar and total time
 * in step with the playlist model. Each tab has a list box of its own, and the tab strip's index
 * picks both the box and the model's playlist. Button clicks arrive at ControlClick, which goes by
 * the sender's type and name and acts here or hands over to the command object. Model changes
 * reach the screen through SyncLines and SyncScrollBar. A new size goes through UpdateLayout,
 * which places the pieces, stretches their pictures and only then cuts the window's shape from
 * them.
 */
#include "playlist/PlayListWindow.h"

#include "platform/gfx/Canvas.h"
#include "platform/gfx/KeyShape.h"
#include "platform/i18n/Tr.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "playlist/AddTrack.h"
#include "playlist/AdvanceRules.h"
#include "playlist/DropFiles.h"
#include "playlist/PlayListCommands.h"
#include "playlist/PlayListFile.h"
#include "playlist/PlayListMenus.h"
#include "playlist/PlayListPersistence.h"
#include "playlist/PlayListRowPainter.h"
#include "playlist/PlayListSnap.h"
#include "playlist/PlayListSort.h"
#include "playlist/ResizeGrip.h"
#include "playlist/TrackText.h"
#include "skin/controls/SkinMenuItem.h"
#include "skin/logic/InfoBarState.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

namespace quib {

namespace {

constexpr gfx::Color kInsertMarkColor = gfx::RGB(255, 255, 255);
// Distance in pixels from the list's upper or lower edge within which a drag scrolls it.
constexpr int kDragScrollEdge = 4;
// Held as source text and passed through i18n::Tr at each use, so a change of language can set the
// caption again.
constexpr const char* kCaption = i18n::TrNoop("Quib - Плейлист");

// The tab strip tells the window when a click has changed the current tab.
class PlayListTabs : public SkinTabs {
public:
    PlayListTabs(ui::Control& owner, TabbedHost& host, std::function<void()> changed)
        : SkinTabs(owner, host)
        , changed_(std::move(changed)) {}

    void Click() override {
        // The base class handles the click first, so the callback already reads the new tab index.
        // It runs after every click, even one on the tab that was current.
        SkinTabs::Click();
        changed_();
    }

private:
    std::function<void()> changed_;
};

gfx::Bitmap Stretched(const gfx::Bitmap& source, int width, int height) {
    if (source.Empty() || width <= 0 || height <= 0)
        return {};
    gfx::Bitmap picture(width, height);
    gfx::Canvas(picture).CopyRect({0, 0, width, height}, source,
                                  {0, 0, source.Width(), source.Height()});
    return picture;
}

// A piece drawn at its picture's own size, stretched only where the window has grown past
// the picture, so that no gap opens beside it.
gfx::Bitmap Covering(const gfx::Bitmap& source, const gfx::Rect& place) {
    // A place with height 0 asks only for a width: the picture then keeps its own height. A 20 by
    // 100 picture for a place of 17 by 200 comes out 20 by 200.
    if (source.Width() >= place.Width() && source.Height() >= place.Height())
        return source.Clone();
    return Stretched(source, std::max(source.Width(), place.Width()),
                     std::max(source.Height(), place.Height()));
}

// A strip as wide as the window: stretched where the window is wider than its picture; where
// it is narrower, the picture's two ends kept (the window's left half from the picture's left,
// the rest from its right end), so that the corners and the grip stay whole.
gfx::Bitmap WidthFitted(const gfx::Bitmap& source, int width) {
    if (source.Empty() || width <= 0)
        return {};
    if (width >= source.Width())
        return Covering(source, {0, 0, width, 0});
    // For a picture 400 wide and a window 301 wide, left is 150; the other 151 columns come from
    // 249 to 400 of the picture.
    const int h = source.Height(), left = width / 2;
    gfx::Bitmap strip(width, h);
    gfx::Canvas canvas(strip);
    canvas.CopyRect({0, 0, left, h}, source, {0, 0, left, h});
    canvas.CopyRect({left, 0, width, h}, source,
                    {source.Width() - (width - left), 0, source.Width(), h});
    return strip;
}

void ProcessPendingMessages() {
    if (ui::Application* app = ui::Application::Current())
        app->ProcessMessages();
}

} // namespace

PlayListWindow::PlayListWindow(PlayListState& state, PlayListHost& mainWindow)
    : state_(state)
    , mainWindow_(mainWindow)
    , skinFolder_(state.SkinFolder())
    , language_([this] { SetCaption(i18n::Tr(kCaption)); }) {
    Build();
}

void PlayListWindow::Build() {
    SetName("QuibPlayList");
    SetCaption(i18n::Tr(kCaption));
    // The panels and list cover nearly all of the window: a window-sized surface under them
    // would hold a megabyte of pixels nobody sees.
    SetPlainFill(true);
    SetBounds(gfx::Rect::FromSize(kPlayListLeft, kPlayListTop, kPlayListWidth, kPlayListHeight));
    commands_ = std::make_unique<PlayListCommands>(*this);
    // The menus attach to tabBar_ and the window region is composed from the strips' pictures, so
    // the controls have to exist before both.
    BuildControls();
    BuildMenus();
    BuildCommandMenus();
    BuildWindowRegion();
    ApplyToolTips();
    toolTipLanguage_ = std::make_unique<i18n::LanguageSubscription>([this] { ApplyToolTips(); });
    searchField_.OnChange = [this](ui::LineEdit&) { RunSearch(); };
    searchField_.OnEscape = [this](ui::LineEdit&) { CloseQuickSearch(); };
    // shown_ holds rows of the model, so its first entry goes to PlayRow without passing through
    // ModelRow.
    searchField_.OnEnter = [this](ui::LineEdit&) {
        if (!shown_.empty())
            PlayRow(shown_.front());
    };
    // The step is clamped to the list: with 5 rows, going 10 down from row 3 selects row 4. An
    // empty list is left out because std::clamp needs an upper bound no smaller than the lower
    // one.
    searchField_.OnRowKey = [this](ui::LineEdit&, int rows) {
        SkinListBox& list = *CurrentList();
        if (list.Count() > 0)
            list.SetItemIndex(std::clamp(list.ItemIndex() + rows, 0, list.Count() - 1));
    };
    renameField_.OnEnter = [this](ui::LineEdit&) { FinishRename(true); };
    renameField_.OnEscape = [this](ui::LineEdit&) { FinishRename(false); };
    // Leaving the field ends the rename just as Enter does; Escape alone passes false.
    renameField_.OnFocusLost = [this](ui::LineEdit&) { FinishRename(true); };
    // Without a data folder, or with a fresh state, nothing is restored here and nothing is saved
    // at exit unless KeepPlayLists turns persistence on. The restore comes before OnTrackAdded is
    // set, so the handler below does not run for restored rows.
    if (!state_.dataFolder.empty() && !state_.fresh) {
        persistence_ =
            std::make_unique<PlayListPersistence>(*this, state_.dataFolder + "playlists/");
        persistence_->Restore();
    }
    // Runs after each added track, so it relies on SyncLines appending only the new lines. When
    // ScrollBarMax gives no value, the bar is left as it is.
    state_.model.OnTrackAdded = [this](int count) {
        SkinListBox& list = *CurrentList();
        SyncLines(list, CurrentPlayList());
        if (const std::optional<int> max = ScrollBarMax(count, list.ItemHeight(), list.Height())) {
            scrollBar_->SetMax(*max);
            scrollBar_->SetShowSlider(true);
        }
    };
    timer1_.SetHandler([this](ui::Timer&) { StartupScrollTick(); });
    timer1_.SetInterval(kTimer1IntervalMs);
    timer1_.SetEnabled(true);
}

void PlayListWindow::KeepPlayLists(bool keep) {
    // Does nothing when persistence is already in the wanted state. Turning it on restores
    // nothing, so the playlists now in the window stay; turning it off drops the object, and the
    // destructor then has nothing to call SaveAtExit on.
    if (state_.dataFolder.empty() || keep == (persistence_ != nullptr))
        return;
    if (keep)
        persistence_ =
            std::make_unique<PlayListPersistence>(*this, state_.dataFolder + "playlists/");
    else
        persistence_.reset();
}

PlayListWindow::~PlayListWindow() {
    // Saving comes first, while the window's members and controls, which persistence_ was given
    // through *this, still exist.
    if (persistence_)
        persistence_->SaveAtExit();
    // The handler captures this, so it must not stay in the model once the window is gone.
    state_.model.OnTrackAdded = nullptr;
}

// Measures the loaded pictures and not the stretched copies shown in the panels, so that repeated
// layouts start from the same sizes. A tab scroll button that has not been made counts as 0 wide.
PieceSizes PlayListWindow::MeasuredPieces() const {
    PieceSizes p;
    p.dockHeight = topDockPicture_.Height();
    p.topPanelHeight = topPanelPicture_.Height();
    p.bottomBarHeight = bottomBarPicture_.Height();
    p.bottomPanelHeight = bottomPanelPicture_.Height();
    p.leftBorderWidth = leftBorderPicture_.Width();
    p.rightBorderWidth = rightBorderPicture_.Width();
    p.tcnWidth = tcnBtn_ ? tcnBtn_->Width() : 0;
    p.tcpWidth = tcpBtn_ ? tcpBtn_->Width() : 0;
    return p;
}

void PlayListWindow::BuildControls() {
    auto panel = [this](const char* name) {
        auto* p = new SkinPanel(this);
        p->SetName(name);
        return p;
    };
    auto button = [this](const char* name, const char* file) {
        auto* b = new SkinButton(this, skinFolder_ + file);
        b->SetFrameCount(kButtonFrames);
        b->SetName(name);
        b->OnClick = [this](ui::Control& sender) { ControlClick(sender); };
        return b;
    };

    LoadPiecePictures();
    topDock_ = panel("TopDock");
    // The dock picture's width becomes the window's width before the first layout, which reads
    // Width().
    SetClientSize(topDockPicture_.Width(), Height());
    HookWindowDrag(*topDock_);
    closeBtn_ = button("CloseBtn", "PlsClose_skin.bmp");
    menuBtn_ = button("MenuBtn", "PlsMenu_skin.bmp");
    leftBar_ = panel("LeftBar");
    rightBar_ = panel("RightBar");
    tabBar_ = panel("TabBar");
    tcnBtn_ = button("TCNBtn", "TCN_skin.bmp");
    tcpBtn_ = button("TCPBtn", "TCP_skin.bmp");
    topPanel_ = panel("TopPanel");
    bottomBar_ = panel("BottomBar");
    HookResizeGrip(*bottomBar_);
    bottomPanel_ = panel("BottomPanel");
    // The first pass places the pieces made so far. The pass at the end of this method places the
    // scroll bar, borders and bottom buttons, which do not exist yet.
    LayOutPieces();

    auto* first = new SkinListBox(this);
    first->SetName("Plist");
    // A box's place in lists_ is its playlist number, which the drawing handler looks up, so each
    // box has to be entered here.
    lists_.push_back(first);
    SetUpList(*first);

    tabs_ = new PlayListTabs(*tabBar_, *this, [this] { TabChanged(); });
    tabs_->SetName("Tabs");
    tabs_->SetBounds(gfx::Rect::FromSize(kTabsAt.x, kTabsAt.y, Width(), kTabBarHeight));
    tabs_->AddTab("Default");
    tabs_->SetItemIndex(0);
    // Tabs may fill the whole tab bar; a new playlist can always be added from them as well.
    tabs_->SetContextMenu(&tabPopup_);

    scrollBar_ = new SkinScrollBar(this, *this, scroll_);
    scrollBar_->SetName("PlsScrollBar");
    LoadControlPictures();

    leftBorder_ = panel("LeftBorder");
    rightBorder_ = panel("RightBorder");
    // The buttons keep the order of kBottomButtons, since LayOutPieces matches button, position
    // and name by index.
    for (const BottomButton& b : kBottomButtons)
        bottomButtons_.push_back(button(b.name, b.file));
    LayOutPieces();
}

void PlayListWindow::BuildMenus() {
    static constexpr const char* kAddCaptions[] = {i18n::TrNoop("Файлы"), i18n::TrNoop("Папку"),
                                                   i18n::TrNoop("Плейлист"), i18n::TrNoop("Диск")};
    for (int i = 0; i < 4; ++i) {
        auto item = std::make_unique<SkinMenuItem>(kAddCaptions[i]);
        item->SetName("AddMenu" + std::to_string(i));
        addPopup_.Add(std::move(item));
    }
    state_.menuPainter.Attach(&addPopup_, nullptr);

    auto rename = std::make_unique<SkinMenuItem>(i18n::TrNoop("Переименовать"));
    rename->SetName("RenamePls");
    auto add = std::make_unique<SkinMenuItem>(i18n::TrNoop("Новый плейлист"));
    add->SetName("NewPls");
    // The handlers are set while the unique_ptrs still hold the items; the moves below leave both
    // pointers empty.
    for (auto* item : {rename.get(), add.get()})
        item->OnClick = [this](ui::MenuItem& sender) { ControlClick(sender); };
    tabPopup_.Add(std::move(rename));
    tabPopup_.Add(std::move(add));
    state_.menuPainter.Attach(&tabPopup_, nullptr);
    tabBar_->SetContextMenu(&tabPopup_);
}

// Places every control that exists so far for the window's current size and stretches the
// pieces' pictures to their places.
void PlayListWindow::LayOutPieces() {
    const PlayListLayout l = LayOutPlayList(Width(), Height(), MeasuredPieces());
    // Null controls are skipped, because BuildControls runs a layout before the tabs, scroll bar
    // and borders are made.
    auto place = [](ui::Control* c, const gfx::Rect& r) {
        if (c)
            c->SetBounds(r);
    };
    auto put = [](ui::Control* c, gfx::Point p) {
        if (c)
            c->SetPosition(p.x, p.y);
    };
    place(topDock_, l.topDock);
    put(closeBtn_, l.closeBtn);
    put(menuBtn_, l.menuBtn);
    place(leftBar_, l.leftBar);
    place(rightBar_, l.rightBar);
    place(tabBar_, l.tabBar);
    put(tcnBtn_, l.tcnBtn);
    put(tcpBtn_, l.tcpBtn);
    place(topPanel_, l.topPanel);
    if (tabs_)
        tabs_->SetRoom(TabStripRoom(l));
    place(bottomBar_, l.bottomBar);
    place(bottomPanel_, l.bottomPanel);
    // Every tab's list gets the same bounds, not just the current one, so changing tabs needs no
    // new layout.
    for (SkinListBox* list : lists_)
        list->SetBounds(l.list);
    place(scrollBar_, l.scrollBar);
    place(leftBorder_, l.leftBorder);
    place(rightBorder_, l.rightBorder);
    for (std::size_t i = 0; i < bottomButtons_.size(); ++i) {
        put(bottomButtons_[i], l.bottomButtons[i]);
        bottomButtons_[i]->SetFrameCount(kButtonFrames);
        bottomButtons_[i]->SetName(kBottomButtons[i].name);
    }
    StretchPieces();
}

void PlayListWindow::StretchPieces() {
    // The side pieces run from the dock's lower edge to the window's bottom: a window 400 high
    // with a dock of 60 leaves them 340.
    const int sideHeight = Height() - topDockPicture_.Height();
    auto show = [](SkinPanel* p, gfx::Bitmap picture) {
        if (p)
            p->SetPicture(std::move(picture));
    };
    show(topDock_, WidthFitted(topDockPicture_, Width()));
    show(leftBar_, Covering(leftBarPicture_, {0, 0, kSideBarWidth, sideHeight}));
    show(rightBar_, Stretched(rightBarPicture_, kSideBarWidth, sideHeight));
    show(tabBar_, Stretched(tabBarPicture_, Width() - 2 * kSideBarWidth, kTabBarHeight));
    show(topPanel_, Covering(topPanelPicture_, {0, 0, Width() - 2 * kSideBarWidth, 0}));
    show(bottomBar_, WidthFitted(bottomBarPicture_, Width()));
    show(bottomPanel_, Covering(bottomPanelPicture_, {0, 0, Width() - 2 * kSideBarWidth, 0}));
    show(leftBorder_, Stretched(leftBorderPicture_, kSideBarWidth, sideHeight));
    show(rightBorder_, Stretched(rightBorderPicture_, kSideBarWidth, sideHeight));
}

void PlayListWindow::SetUpList(SkinListBox& list) {
    const PlayListLayout l = LayOutPlayList(Width(), Height(), MeasuredPieces());
    list.SetBounds(l.list);
    const RowMetrics metrics = RowMetricsOf(options_);
    list.SetItemHeight(metrics.rowHeight);
    list.SetFont(ui::Font::Points("Tahoma", metrics.fontPoints));
    list.SetDoubleClicks(true);
    // The tag holds the row that carries the insert mark during a drag; -1 means no row.
    list.SetTag(-1);
    list.SetDropTarget(true);
    list.OnDrawItem = [this](ui::ListBox& box, int index, const gfx::Rect& rect,
                             ui::RowState rowState) {
        // Scrolling a list makes it draw rows, so the bar catches up here. It follows the current
        // list, whichever box is being drawn.
        if (ui::ListBox* current = CurrentList())
            SyncScrollBar(*current);
        if (index < 0 || index > box.Count() - 1)
            return;
        // The position in lists_ gives the playlist whose records belong to this box.
        const auto it = std::find(lists_.begin(), lists_.end(), &box);
        const int playlist = static_cast<int>(it - lists_.begin());
        // A search may filter the current list, so its row numbers need translating to the
        // model's; in the other lists both are the same.
        const int row = playlist == CurrentPlayList() ? ModelRow(index) : index;
        // No row has index -1, so no row is taken for the current one once that track is gone.
        const int current = state_.model.CurrentTrackGone ? -1 : state_.model.CurrentTrack;
        rowPainter_->Draw(box.Canvas(), rect, row, box.Item(index),
                          state_.model.PlayListData[playlist][row],
                          ChooseRowLook(rowState, row, current));
    };
    list.OnDoubleClick = [this](ui::Control& sender) { ControlClick(sender); };
    list.OnSelect = [this](ui::ListBox&) {
        hiddenSelection_.clear();
        hiddenFocus_ = -1;
        UpdateTotalTime(); // while no track goes on, play starts from the selected row
    };
    list.OnDragOver = [this](ui::ListBox& box, gfx::Point pos, bool&) { ListDragOver(box, pos); };
    list.OnDragDrop = [this](ui::ListBox& box, gfx::Point pos) { ListDragDrop(box, pos); };
    list.OnFilesDropped = [this](ui::Control&, const std::vector<std::string>& paths, gfx::Point) {
        // Files between playlist files go in together, so the intake measures them at once.
        std::vector<std::string> files;
        // Dropped as song a, song b, a playlist file, song c: a and b go in together, then the
        // playlist's entries, then c, which keeps the order of the drop.
        for (const std::string& path : paths) {
            if (!IsPlayListFile(path)) {
                files.push_back(path);
                continue;
            }
            // The songs collected so far go in before the playlist's entries. The batch is empty
            // when the drop starts with a playlist file or two of them follow each other.
            AddDroppedFiles(state_.model, files, ProcessPendingMessages);
            files.clear();
            commands_->AppendEntriesOf(path);
        }
        AddDroppedFiles(state_.model, files, ProcessPendingMessages);
        ListChanged({});
    };
}

// Gives nullptr only while there are no lists at all. A tab index with no list of its own falls
// back to the first list.
SkinListBox* PlayListWindow::CurrentList() {
    if (lists_.empty())
        return nullptr;
    const int index = CurrentPlayList();
    if (index < 0 || index >= static_cast<int>(lists_.size()))
        return lists_.front();
    return lists_[static_cast<std::size_t>(index)];
}

// Gives 0 until the tab strip exists, so the first list can be set up before it.
int PlayListWindow::CurrentPlayList() const {
    return tabs_ ? tabs_->ItemIndex() : 0;
}

// Looks at the window's direct children only, and the first match wins.
ui::Control* PlayListWindow::FindControl(const std::string& name) const {
    for (ui::Control* child : Children())
        if (child->Name() == name)
            return child;
    return nullptr;
}

void PlayListWindow::UpdateLayout() {
    // The layout comes first, as the region is composed from the pictures it has just fitted to
    // the new size.
    LayOutPieces();
    BuildWindowRegion();
    if (!totalText_.empty())
        UpdateTotalTime();
    if (SkinListBox* list = CurrentList()) {
        const ScrollRange range =
            ListScrollRange(list->Count(), list->ItemHeight(), list->Height());
        scrollBar_->SetMax(range.max);
        scrollBar_->SetShowSlider(range.showSlider);
    }
}

void PlayListWindow::BuildWindowRegion() {
    // With no dock picture there is no key colour to cut by, so the window goes back to having no
    // shape.
    if (topDockPicture_.Empty() || !topDock_ || !bottomBar_) {
        ClearShape();
        return;
    }
    // The dock picture's top left pixel gives the key colour; parts of either strip in that colour
    // are left out of the shape.
    const gfx::Color key = gfx::ToColor(topDockPicture_.At(0, 0));
    // The part between the two strips always stays: it is filled with a colour that is not
    // the key. The strips are cut as they are drawn.
    gfx::Bitmap composed(Width(), Height(), gfx::ToPixel(key) ^ 1u);
    gfx::Canvas canvas(composed);
    canvas.Draw(0, 0, topDock_->Picture());
    canvas.Draw(0, Height() - bottomBar_->Picture().Height(), bottomBar_->Picture());
    SetShape(gfx::KeyShape::Of(composed, key));
}

void PlayListWindow::BoundsChanging(gfx::Rect& proposed) {
    // Only the position is adjusted; the proposed width and height are passed on unchanged.
    const gfx::Point at =
        SnapPlayList(proposed, ui::WorkArea(), mainWindow_.MainWindowBounds(), Width());
    proposed = gfx::Rect::FromSize(at.x, at.y, proposed.Width(), proposed.Height());
}

void PlayListWindow::HookWindowDrag(ui::Control& handle) {
    handle.OnMouseDown = [this](ui::Control& c, const ui::MouseEvent& e) { drag_.Press(c, e); };
    handle.OnMouseMove = [this](ui::Control& c, const ui::MouseEvent& e) { drag_.Move(c, e); };
    handle.OnMouseUp = [this](ui::Control&, const ui::MouseEvent&) { drag_.Release(); };
}

void PlayListWindow::HookResizeGrip(ui::Control& grip) {
    // While the grip is dragged only the rubber band changes. The window keeps its bounds until
    // the button is released, so the pieces are not stretched again at every move.
    grip.OnMouseDown = [this](ui::Control&, const ui::MouseEvent& e) {
        resizing_ = true;
        resizeFrom_ = e.screenPos;
        resizeRect_ = Bounds();
        rubberBand_.Show(resizeRect_);
    };
    grip.OnMouseMove = [this](ui::Control&, const ui::MouseEvent& e) {
        if (!resizing_)
            return;
        const gfx::Point p = e.screenPos;
        resizeRect_ = ResizeStep(resizeRect_, p.x - resizeFrom_.x, p.y - resizeFrom_.y,
                                 ui::PrimaryScreenRect());
        // Each move is measured from the one before, because resizeRect_ already contains the
        // earlier steps: a pointer going from x 100 to 104 to 110 adds 4 and then 6.
        resizeFrom_ = p;
        rubberBand_.Show(resizeRect_);
    };
    grip.OnMouseUp = [this](ui::Control&, const ui::MouseEvent&) {
        if (resizing_) {
            // The band goes away before the window takes its rectangle, and UpdateLayout follows
            // SetBounds because it reads the new width and height.
            rubberBand_.Hide();
            SetBounds(resizeRect_);
            if (SkinListBox* list = CurrentList())
                list->Invalidate();
        }
        resizing_ = false;
        UpdateLayout();
    };
}

// Picks the action by the sender's type and name, so a button renamed in its table must be renamed
// here too. A sender that matches no branch is ignored.
void PlayListWindow::ControlClick(ui::Control& sender) {
    if (dynamic_cast<SkinButton*>(&sender) && sender.Name() == "CloseBtn")
        Close();
    else if (dynamic_cast<SkinListBox*>(&sender))
        PlaySelectedRow();
    else if (dynamic_cast<SkinButton*>(&sender) && sender.Name() == "AddBtn")
        addPopup_.Popup(ui::CursorPos());
    else if (dynamic_cast<SkinButton*>(&sender) && sender.Name() == "TCPBtn")
        tabs_->ScrollTabs(-1);
    else if (dynamic_cast<SkinButton*>(&sender) && sender.Name() == "TCNBtn")
        tabs_->ScrollTabs(1);
    else if (dynamic_cast<SkinButton*>(&sender) && MenuOfButton(sender.Name()))
        PopupMenuOf(sender.Name());
    else if (sender.Name() == "NextPlsBtn")
        commands_->StepPlayList(1);
    else if (sender.Name() == "PrevPlsBtn")
        commands_->StepPlayList(-1);
    else if (sender.Name() == "QuickSearchBtn")
        OpenQuickSearch();
}

void PlayListWindow::ControlClick(ui::MenuItem& sender) {
    // The item's name is the command's key, so the names given to menu items must agree with those
    // PlayListCommands::Run handles.
    commands_->Run(sender.Name());
}

void PlayListWindow::PlaySelectedRow() {
    SkinListBox* list = CurrentList();
    if (!list || list->ItemIndex() < 0)
        return;
    // The list counts shown rows and PlayRow takes rows of the model: when a search shows only
    // rows 4 and 9, list row 1 stands for row 9.
    PlayRow(ModelRow(list->ItemIndex()));
}

void PlayListWindow::PlayRow(int row) {
    SkinListBox* list = CurrentList();
    PlayListModel& model = state_.model;
    // The row is checked against the model and not the list, which may show only a search's
    // matches.
    if (!list || row < 0 || row >= model.Count())
        return;
    // The track is selected first, because the record below is read through CurrentTrack.
    SelectTrack(model, row);
    const MusicInfo& record = model.CurrentItem(model.CurrentTrack);
    const std::string text = NowPlayingText(record);
    // The last argument depends on the text's length: 20 code points give -(140 + 40) = -180.
    // Counting code points rather than bytes makes a Cyrillic letter, two bytes in UTF-8, count
    // once.
    mainWindow_.SetInfoBar(0, text, -(7 * CountCodePoints(text) + 40));
    mainWindow_.PlayFile(record.FileName);
    list->Invalidate();
    UpdateTotalTime();
}

void PlayListWindow::TabChanged() {
    // At this point the tab strip already names the new tab while the model still has the old
    // playlist. The search and any rename are ended before the model is switched.
    if (searching_)
        CloseQuickSearch();
    FinishRename(true);
    state_.model.SetCurrentPlayList(CurrentPlayList());
    UpdateTotalTime();
    if (SkinListBox* list = CurrentList()) {
        SyncLines(*list, CurrentPlayList());
        SyncScrollBar(*list);
    }
}

void PlayListWindow::SyncLines(SkinListBox& list, int playlist) {
    // Only a search's matches are copied; the whole list is read where it lies, as this runs
    // after every added file.
    std::vector<std::string> matches;
    // A search filters only the current playlist, so the other lists get all their lines.
    const bool filtered = searching_ && playlist == CurrentPlayList();
    if (filtered)
        matches = ShownLines(playlist);
    const std::vector<std::string>& lines = filtered ? matches : state_.model.Lines(playlist);
    const std::vector<std::string>& items = list.Items();
    // Equal contents leave the list untouched, with its selection and scroll position.
    if (items == lines)
        return;
    const std::size_t have = items.size();
    // When the old lines are the start of the new ones, only the rest is added: a, b becoming a,
    // b, c adds just c. That keeps adding many files from rebuilding the list each time.
    if (have < lines.size() && std::equal(items.begin(), items.end(), lines.begin())) {
        for (std::size_t i = have; i < lines.size(); ++i)
            list.AddItem(lines[i]);
        return;
    }
    // A rebuild starts from an empty list, so the top row is noted and put back. The selection is
    // not restored here; SelectRow sets it after the sync.
    const int top = list.TopIndex();
    list.Clear();
    for (const std::string& line : lines)
        list.AddItem(line);
    list.SetTopIndex(top);
}

void PlayListWindow::SelectRow(int row) {
    if (SkinListBox* list = CurrentList()) {
        // The lines are synced first, so that a row just added to the model can be selected.
        SyncLines(*list, CurrentPlayList());
        list->SetItemIndex(row);
        SyncScrollBar(*list);
        list->Repaint();
    }
    UpdateTotalTime();
}

// For changes that leave the selection to the list: lines, scroll bar and total time are brought
// up to date without choosing a row.
void PlayListWindow::RepaintCurrentList() {
    if (SkinListBox* list = CurrentList()) {
        SyncLines(*list, CurrentPlayList());
        SyncScrollBar(*list);
        list->Repaint();
    }
    UpdateTotalTime();
}

// The bar follows the list's own scroll position, and shows its thumb only while the rows
// overflow the list; it repaints only when that has changed.
void PlayListWindow::SyncScrollBar(ui::ListBox& list) {
    if (!scrollBar_)
        return;
    const bool overflow =
        ListScrollRange(list.Count(), list.ItemHeight(), list.Height()).showSlider;
    if (scrollBar_->ShowSlider() != overflow)
        scrollBar_->SetShowSlider(overflow);
    const ui::ScrollInfo info = list.VerticalScrollInfo();
    // The bar's end is the last position the list's top can reach: a max of 99 with a page of 20
    // gives 80.
    const int max = info.max - info.page + 1;
    if (scrollBar_->Max() != max)
        scrollBar_->SetMax(max);
    if (scrollBar_->Position() != info.pos)
        scrollBar_->SetPosition(info.pos);
    scroll_.ScrollPos = info.pos;
}

void PlayListWindow::ListDragOver(ui::ListBox& list, gfx::Point pos) {
    if (pos.y <= kDragScrollEdge)
        list.SetTopIndex(list.TopIndex() - 1);
    if (pos.y >= list.Height() - kDragScrollEdge)
        list.SetTopIndex(list.TopIndex() + 1);
    const int row = list.ItemAtPos(pos, true);
    // The mark already stands at this row, so it is not drawn again at each mouse move.
    if (row == list.Tag())
        return;
    // Repainting the row marked before wipes its line; the tag then remembers the new row for the
    // next move or the drop.
    list.InvalidateItem(static_cast<int>(list.Tag()));
    list.SetTag(row);
    if (row < 0)
        return;
    const gfx::Rect r = list.ItemRect(row);
    // The mark is painted straight over the row, one pixel below its top edge, and lasts until
    // that row is repainted.
    list.DrawNow([&r](ui::TextCanvas& canvas) {
        canvas.SetPenColor(kInsertMarkColor);
        canvas.MoveTo(r.left, r.top + 1);
        canvas.LineTo(r.right, r.top + 1);
    });
}

void PlayListWindow::ListDragDrop(ui::ListBox& list, gfx::Point pos) {
    const int count = list.Count();
    int target = list.ItemAtPos(pos, false);
    // A drop below the last row counts as a drop on it: with 8 rows, target 8 becomes 7.
    if (target >= count)
        target = count - 1;
    const int from = list.ItemIndex();
    // The mark goes with the drop, so the next drag marks every row it passes.
    list.InvalidateItem(static_cast<int>(list.Tag()));
    list.SetTag(-1);
    // The rows shown by a search are not the list's order: nothing to move them between.
    if (target < 0 || from < 0 || searching_)
        return;
    const std::vector<int> rows = list.SelectedRows();
    // Gives the row where the moved block now starts; a negative result ends the drop with the
    // selection as it was.
    const int first = state_.model.MoveItems(rows, target);
    if (first < 0)
        return;
    // Keeps the focus on the same track within the block: with rows 2, 5 and 6 selected and focus
    // on 5, the place is 1, so a block starting at 0 gets its focus on row 1. This counts on the
    // focused row being among the selected ones.
    const int focusInBlock =
        static_cast<int>(std::find(rows.begin(), rows.end(), from) - rows.begin());
    std::vector<int> moved;
    for (std::size_t i = 0; i < rows.size(); ++i)
        moved.push_back(first + static_cast<int>(i));
    ListChanged(moved);
    // The moved rows are selected last, once ListChanged has dealt with the new order.
    list.SetSelectedRows(moved, first + focusInBlock);
}

// Scrolls down a row per tick and stops itself once the list can go no further: at its last
// row, or when every row from the top one on is already in view.
void PlayListWindow::StartupScrollTick() {
    SkinListBox* list = CurrentList();
    const int top = list ? list->TopIndex() : 0;
    if (list && top < list->Count() - 1)
        list->ScrollLineDown();
    // An unchanged top row means the list cannot scroll further. An empty list, or none at all,
    // also ends here on the first tick.
    if (!list || list->TopIndex() == top)
        timer1_.SetEnabled(false);
}

bool PlayListWindow::MouseWheel(const ui::WheelEvent& e) {
    if (SkinListBox* list = CurrentList()) {
        // One wheel step moves one line, and positive steps go up: -3 scrolls three lines down.
        // The bar is synced once, after the last line.
        for (int i = 0; i < std::abs(e.steps); ++i) {
            if (e.steps > 0)
                list->ScrollLineUp();
            else
                list->ScrollLineDown();
        }
        SyncScrollBar(*list);
    }
    // The base class still gets the event after the list has scrolled, and its answer is the one
    // returned.
    return ui::Window::MouseWheel(e);
}

} // namespace quib
