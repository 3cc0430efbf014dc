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
constexpr int kTextIndent = 20;
constexpr int kSeparatorHeight = 8;

void DrawDefaultItem(const MenuItem& item, TextCanvas& canvas, const gfx::Rect& r, bool selected) {
    canvas.SetBrushColor(selected ? kHighlightFace : kMenuFace);
    canvas.FillRect(r);
    if (item.IsSeparator()) {
        canvas.SetBrushColor(kSeparatorLine);
        const int y = r.top + r.Height() / 2;
        canvas.FillRect({r.left + 2, y, r.right - 2, y + 1});
        return;
    }
    canvas.SetTextColor(selected ? kHighlightText : kMenuText);
    canvas.SetTextTransparent(true);
    canvas.TextInRect({r.left + kTextIndent, r.top, r.right - 4, r.bottom}, item.Caption());
}

} // namespace

MenuWidget::MenuWidget(PopupMenu& menu)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
    , menu_(menu) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void MenuWidget::Layout() {
    gfx::Bitmap scratch(1, 1);
    auto& rects = menu_.rects_;
    rects.clear();
    int width = 0;
    int y = 0;
    for (const auto& item : menu_.items_) {
        TextCanvas canvas(scratch);
        canvas.SetFont(menu_.Font());
        int w = item->IsSeparator() ? 0 : canvas.TextWidth(item->Caption()) + 2 * kTextIndent;
        int h = item->IsSeparator() ? kSeparatorHeight : std::max(18, canvas.TextHeight("W") + 6);
        if (menu_.OwnerDraw() && item->OnMeasureItem) {
            canvas.SetFont(menu_.Font());
            item->OnMeasureItem(*item, canvas, w, h);
        }
        rects.push_back({0, y, 0, y + std::max(0, h)});
        width = std::max(width, w);
        y += std::max(0, h);
    }
    width = std::max(width, 1);
    for (gfx::Rect& r : rects)
        r.right = width;
    resize(width, std::max(y, 1));
    surface_.SetSize(width, std::max(y, 1));
}

void MenuWidget::Open(QPoint at, QEventLoop& loop) {
    loop_ = &loop;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        if (at.x() + width() > area.right() + 1)
            at.setX(area.right() + 1 - width());
        if (at.y() + height() > area.bottom() + 1)
            at.setY(at.y() - height());
        at.setX(std::max(at.x(), area.left()));
        at.setY(std::max(at.y(), area.top()));
    }
    move(at);
    show();
    setFocus(Qt::PopupFocusReason);
}

void MenuWidget::Draw() {
    surface_.Fill(gfx::ToPixel(kMenuFace));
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
    if (index < 0 || index >= menu_.Count())
        return false;
    const MenuItem& item = menu_.Item(index);
    return !item.IsSeparator() && item.Enabled();
}

void MenuWidget::SetHighlight(int index) {
    if (!Selectable(index))
        index = -1;
    if (index == highlighted_)
        return;
    highlighted_ = index;
    update();
}

void MenuWidget::Step(int direction) {
    const int n = menu_.Count();
    int at = highlighted_;
    for (int tries = 0; tries < n; ++tries) {
        at = at < 0 ? (direction > 0 ? 0 : n - 1) : (at + direction + n) % n;
        if (Selectable(at)) {
            SetHighlight(at);
            return;
        }
    }
}

void MenuWidget::Choose(int index) {
    if (!Selectable(index))
        return;
    chosen_ = index;
    close();
}

void MenuWidget::mouseMoveEvent(QMouseEvent* e) {
    SetHighlight(ItemAt(e->position().toPoint()));
}

void MenuWidget::mousePressEvent(QMouseEvent* e) {
    if (!rect().contains(e->position().toPoint()))
        close();
}

void MenuWidget::mouseReleaseEvent(QMouseEvent* e) {
    const int index = ItemAt(e->position().toPoint());
    if (index >= 0)
        Choose(index);
}

void MenuWidget::leaveEvent(QEvent*) {
    SetHighlight(-1);
}

void MenuWidget::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up:
        Step(-1);
        break;
    case Qt::Key_Down:
        Step(1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Choose(highlighted_);
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        break;
    }
    e->accept();
}

void MenuWidget::hideEvent(QHideEvent*) {
    if (loop_)
        loop_->quit();
}

} // namespace ui
