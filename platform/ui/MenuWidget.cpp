/*
 * Shows a popup menu as a borderless window and runs its submenus as a chain of such windows
 * linked by parent_ and child_. Layout measures the entries into the menu's rects_, which drawing
 * and hit testing then use, so it has to run before the window is placed and shown. Mouse events
 * are passed to whichever menu of the chain lies under the pointer. Choosing an entry stores it in
 * the root menu and closes the root, whose hideEvent takes the submenus down and quits the event
 * loop given to Open.
 */
#include "platform/ui/MenuWidget.h"

#include "platform/ui/PopupMenu.h"
#include "platform/ui/QtConvert.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace ui {

namespace {

constexpr gfx::Color kMenuFace = gfx::RGB(236, 236, 236);
constexpr gfx::Color kMenuText = gfx::RGB(0, 0, 0);
constexpr gfx::Color kHighlightFace = gfx::RGB(49, 106, 197);
constexpr gfx::Color kHighlightText = gfx::RGB(255, 255, 255);
constexpr gfx::Color kSeparatorLine = gfx::RGB(160, 160, 160);
// Space kept on both sides of a caption; the submenu arrow is drawn inside the right one.
constexpr int kTextIndent = 20;
constexpr int kSeparatorHeight = 8;

void DrawDefaultItem(const MenuItem& item, TextCanvas& canvas, const gfx::Rect& r, bool selected) {
    canvas.SetBrushColor(selected ? kHighlightFace : kMenuFace);
    canvas.FillRect(r);
    if (item.IsSeparator()) {
        canvas.SetBrushColor(kSeparatorLine);
        const int y = r.top + r.Height() / 2;
        // A one-pixel line at half height: for a separator from 0 to 8 it lies at y = 4.
        canvas.FillRect({r.left + 2, y, r.right - 2, y + 1});
        return;
    }
    canvas.SetTextColor(selected ? kHighlightText : kMenuText);
    canvas.SetTextTransparent(true);
    canvas.TextInRect({r.left + kTextIndent, r.top, r.right - 4, r.bottom}, item.Caption());
    if (item.HasSubmenu())
        canvas.TextInRect({r.right - kTextIndent + 6, r.top, r.right, r.bottom}, "›");
}

QRect WorkAreaAt(QPoint p) {
    QScreen* screen = QGuiApplication::screenAt(p);
    // A point outside every screen falls back to the primary one; with no screen at all the empty
    // rectangle tells the caller not to clamp.
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

MenuWidget::MenuWidget(PopupMenu& menu, MenuWidget* parent)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
    , menu_(menu)
    , parent_(parent) {
    setMouseTracking(true);
    // Draw fills the whole surface, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    submenuDelay_.setSingleShot(true);
    submenuDelay_.setInterval(kSubmenuDelayMs);
    QObject::connect(&submenuDelay_, &QTimer::timeout, this, [this] { OpenPendingSubmenu(); });
}

MenuWidget::~MenuWidget() {
    // The submenu's PopupMenu is only borrowed and may outlive this widget, so its pointer to the
    // widget must not be left behind.
    if (child_)
        child_->menu_.widget_ = nullptr;
}

void MenuWidget::Layout() {
    // Used for measuring text only; nothing is drawn on it.
    gfx::Bitmap scratch(1, 1);
    auto& rects = menu_.rects_;
    rects.clear();
    int width = 0;
    int y = 0;
    for (const auto& item : menu_.items_) {
        TextCanvas canvas(scratch);
        canvas.SetFont(menu_.Font());
        // A caption 50 pixels wide needs 50 + 2 * 20 = 90, and a text height of 15 gives 21.
        // OnMeasureItem receives these values and may replace them.
        int w = item->IsSeparator() ? 0 : canvas.TextWidth(item->Caption()) + 2 * kTextIndent;
        int h = item->IsSeparator() ? kSeparatorHeight : std::max(18, canvas.TextHeight("W") + 6);
        if (menu_.OwnerDraw() && item->OnMeasureItem) {
            canvas.SetFont(menu_.Font());
            item->OnMeasureItem(*item, canvas, w, h);
        }
        // The right edge is filled in after the loop, when the widest entry is known. A negative
        // measured height counts as 0, so entries cannot run backwards.
        rects.push_back({0, y, 0, y + std::max(0, h)});
        width = std::max(width, w);
        y += std::max(0, h);
    }
    width = std::max(width, 1);
    for (gfx::Rect& r : rects)
        r.right = width;
    // At least one pixel each way, even for a menu without entries.
    resize(width, std::max(y, 1));
    surface_.SetSize(width, std::max(y, 1));
}

void MenuWidget::Open(QPoint at, QEventLoop& loop) {
    loop_ = &loop;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // QRect::right() is the last pixel inside, hence the + 1. Past the right edge the menu
        // slides left; past the bottom it opens above the point instead, so at y = 900 with height
        // 300 on a 1080 screen it starts at 600.
        if (at.x() + width() > area.right() + 1)
            at.setX(area.right() + 1 - width());
        if (at.y() + height() > area.bottom() + 1)
            at.setY(at.y() - height());
        // Applied last, so a menu larger than the screen keeps its top left corner visible.
        at.setX(std::max(at.x(), area.left()));
        at.setY(std::max(at.y(), area.top()));
    }
    move(at);
    show();
    setFocus(Qt::PopupFocusReason);
}

void MenuWidget::Draw() {
    surface_.Fill(gfx::ToPixel(kMenuFace));
    // Drops the text of the previous paint, which would otherwise be shown again.
    textLayer_.Clear();
    // Entries are drawn in order on one surface, each on a fresh canvas like a fresh device
    // context; an entry that draws past its bottom is covered by the next one.
    for (int i = 0; i < menu_.Count(); ++i) {
        MenuItem& item = menu_.Item(i);
        TextCanvas canvas(surface_);
        canvas.SetTextLayer(&textLayer_);
        canvas.SetFont(menu_.Font());
        const gfx::Rect r = menu_.ItemRect(i);
        const bool selected = i == highlighted_;
        if (menu_.OwnerDraw() && item.OnDrawItem)
            item.OnDrawItem(item, canvas, r, selected);
        else
            DrawDefaultItem(item, canvas, r, selected);
    }
}

void MenuWidget::paintEvent(QPaintEvent*) {
    Draw();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), WrapBitmap(surface_));
    // The text layer goes on after the image, so it lies over the drawn surface.
    textLayer_.Paint(painter, surface_, rect(), nullptr);
}

int MenuWidget::ItemAt(QPoint p) const {
    if (!rect().contains(p))
        return -1;
    for (int i = 0; i < menu_.Count(); ++i)
        if (menu_.ItemRect(i).Contains({p.x(), p.y()}))
            return i;
    return -1;
}

bool MenuWidget::Selectable(int index) const {
    // The range check lets callers pass -1 straight from ItemAt or highlighted_.
    if (index < 0 || index >= menu_.Count())
        return false;
    const MenuItem& item = menu_.Item(index);
    return !item.IsSeparator() && item.Enabled();
}

bool MenuWidget::OpensSubmenu(int index) const {
    return Selectable(index) && menu_.Item(index).HasSubmenu();
}

// While a submenu is open its entry stays marked.
void MenuWidget::SetHighlight(int index) {
    if (!Selectable(index))
        index = child_ ? childEntry_ : -1;
    if (index == highlighted_)
        return;
    highlighted_ = index;
    update();
}

void MenuWidget::Step(int direction) {
    const int n = menu_.Count();
    int at = highlighted_;
    for (int tries = 0; tries < n; ++tries) {
        // Wraps at both ends: of 5 entries, Down from 4 gives 0 and Up from 0 gives 4. The count
        // of tries ends the search when no entry can be selected.
        at = at < 0 ? (direction > 0 ? 0 : n - 1) : (at + direction + n) % n;
        if (Selectable(at)) {
            SetHighlight(at);
            return;
        }
    }
}

void MenuWidget::Choose(int index, bool byKeys) {
    if (!Selectable(index))
        return;
    if (OpensSubmenu(index)) {
        OpenSubmenu(index, byKeys);
        return;
    }
    MenuWidget& root = Root();
    // Stored before close(), because hiding the root ends the event loop.
    root.chosen_ = &menu_.Item(index);
    root.close();
}

MenuWidget& MenuWidget::Root() {
    MenuWidget* root = this;
    while (root->parent_)
        root = root->parent_;
    return *root;
}

MenuWidget* MenuWidget::ChainMenuAt(QPoint globalPos) {
    // Searched from the deepest submenu upwards, as a submenu may cover part of the menu that
    // opened it.
    MenuWidget* deepest = &Root();
    while (deepest->child_)
        deepest = deepest->child_.get();
    for (MenuWidget* m = deepest; m != nullptr; m = m->parent_)
        if (m->isVisible() && m->geometry().contains(globalPos))
            return m;
    return nullptr;
}

void MenuWidget::Hover(QPoint pos) {
    const int index = ItemAt(pos);
    // Moving over the submenu's own entry, a separator or a disabled entry leaves the submenu
    // open.
    if (child_ && (index == childEntry_ || !Selectable(index))) {
        SetHighlight(childEntry_);
        return;
    }
    // Small moves within the same entry must not restart the delay.
    if (!child_ && index == highlighted_)
        return;
    // Also stops a delay still running for the entry the pointer has left.
    CloseSubmenu();
    SetHighlight(index);
    if (OpensSubmenu(index))
        submenuDelay_.start();
}

void MenuWidget::OpenPendingSubmenu() {
    // Checked again, because the highlight may have changed during the delay.
    if (OpensSubmenu(highlighted_) && !child_)
        OpenSubmenu(highlighted_, false);
}

void MenuWidget::OpenSubmenu(int index, bool byKeys) {
    submenuDelay_.stop();
    if (child_ && childEntry_ == index) {
        // Already open for this entry: opening it by key only moves the highlight into it, unless
        // something there is marked already.
        if (byKeys && child_->highlighted_ < 0)
            child_->Step(1);
        return;
    }
    CloseSubmenu();
    PopupMenu* sub = menu_.Item(index).Submenu();
    if (sub == nullptr || sub->widget_ != nullptr) // none, or already open in this chain
        return;
    // Runs before Layout, so entries the handler changes are measured in their new state.
    if (sub->OnOpening)
        sub->OnOpening(*sub);
    child_ = std::make_unique<MenuWidget>(*sub, this);
    // A set widget_ marks the menu as open, which the test above uses to keep one menu from
    // appearing twice in a chain.
    sub->widget_ = child_.get();
    childEntry_ = index;
    SetHighlight(index);
    // Placing needs the size that Layout sets, and comes before show() so that the window appears
    // in its final position.
    child_->Layout();
    PlaceSubmenu(index);
    child_->show();
    child_->setFocus(Qt::PopupFocusReason);
    if (byKeys)
        child_->Step(1);
}

// Beside the entry, its top at the entry's top: to the right, or to the left where the work
// area has no room on the right; moved up as far as it must to stay on it.
void MenuWidget::PlaceSubmenu(int index) {
    const QRect own = geometry();
    const QPoint entryTop(own.left(), own.top() + menu_.ItemRect(index).top);
    const QRect area = WorkAreaAt(entryTop);
    const QSize size = child_->size();
    int x = own.right() + 1;
    int y = entryTop.y();
    if (!area.isEmpty()) {
        // For a menu from 1700 to 1899 and a submenu 150 wide, 1900 + 150 passes an edge at 1920,
        // so x becomes 1700 - 150 = 1550.
        if (x + size.width() > area.right() + 1)
            x = own.left() - size.width();
        if (y + size.height() > area.bottom() + 1)
            y = area.bottom() + 1 - size.height();
        x = std::max(x, area.left());
        y = std::max(y, area.top());
    }
    child_->move(x, y);
}

void MenuWidget::CloseSubmenu() {
    submenuDelay_.stop();
    if (!child_)
        return;
    // Deeper submenus close first, each by its own parent.
    child_->CloseSubmenu();
    child_->menu_.widget_ = nullptr;
    MenuWidget& closing = *child_;
    // child_ is emptied before hide(), so the hideEvent of the closing menu does not come back
    // here. The widget is kept in closedChild_ instead of being destroyed, since one of its own
    // event handlers may be what led to this call.
    closedChild_ = std::move(child_);
    childEntry_ = -1;
    closing.hide();
    update();
}

// A submenu open, the window system hands the mouse to it alone; each event goes on to the
// menu of the chain under the pointer.
void MenuWidget::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->globalPosition().toPoint();
    MenuWidget* target = ChainMenuAt(at);
    // The pointer is over another menu or outside the chain, so this one loses its mark unless a
    // submenu hangs on it.
    if (target != this && !child_)
        SetHighlight(-1);
    if (target != nullptr)
        target->Hover(target->mapFromGlobal(at));
}

void MenuWidget::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->globalPosition().toPoint();
    MenuWidget* target = ChainMenuAt(at);
    // A press outside the whole chain dismisses it without a choice.
    if (target == nullptr) {
        Root().close();
        return;
    }
    const int index = target->ItemAt(target->mapFromGlobal(at));
    // A press opens a submenu without the delay; ordinary entries are chosen on release.
    if (target->OpensSubmenu(index))
        target->OpenSubmenu(index, false);
    else if (target->child_ && index != target->childEntry_)
        target->Hover(target->mapFromGlobal(at));
}

void MenuWidget::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint at = e->globalPosition().toPoint();
    MenuWidget* target = ChainMenuAt(at);
    if (target == nullptr)
        return;
    const int index = target->ItemAt(target->mapFromGlobal(at));
    // The press has already opened a submenu entry, so its release does nothing.
    if (index >= 0 && !target->OpensSubmenu(index))
        target->Choose(index, false);
}

void MenuWidget::leaveEvent(QEvent*) {
    // With a submenu open the pointer is expected to leave for it, and the entry stays marked.
    if (!child_)
        SetHighlight(-1);
}

void MenuWidget::keyPressEvent(QKeyEvent* e) {
    e->accept();
    switch (e->key()) {
    case Qt::Key_Up:
        Step(-1);
        break;
    case Qt::Key_Down:
        Step(1);
        break;
    case Qt::Key_Right:
        // Opened by key, the submenu starts with its first selectable entry highlighted.
        if (OpensSubmenu(highlighted_))
            OpenSubmenu(highlighted_, true);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Choose(highlighted_, true);
        break;
    case Qt::Key_Left:
        if (parent_)
            parent_->CloseSubmenu();
        break;
    case Qt::Key_Escape:
        // Escape closes one level at a time; in the root it ends the menu with nothing chosen.
        if (parent_)
            parent_->CloseSubmenu();
        else
            close();
        break;
    default:
        break;
    }
}

// A submenu goes with its menu; one the window system closed by itself is let go.
void MenuWidget::hideEvent(QHideEvent*) {
    CloseSubmenu();
    // Only true when the hide did not come from the parent's CloseSubmenu, which has emptied
    // child_ by then.
    if (parent_ && parent_->child_.get() == this)
        parent_->CloseSubmenu();
    // loop_ is set by Open alone, so hiding a submenu does not end the loop.
    if (loop_)
        loop_->quit();
}

} // namespace ui
