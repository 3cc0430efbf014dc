#include "platform/ui/ListBox.h"

#include "platform/ui/ControlWidget.h"

#include <QApplication>

#include <algorithm>
#include <cstdlib>

namespace ui {

ListBox::ListBox(Control* parent)
    : CustomControl(parent) {
    SetColor(gfx::RGB(0, 0, 0));
    SetOpaque(true);
    SetDoubleClicks(true);
    font_ = DefaultFont();
    Widget().setFocusPolicy(Qt::StrongFocus);
}

void ListBox::ItemsChanged() {
    if (itemIndex_ >= Count())
        itemIndex_ = -1;
    SetTopIndex(topIndex_);
    Invalidate();
}

void ListBox::AddItem(std::string text) {
    items_.push_back(std::move(text));
    ItemsChanged();
}

void ListBox::DeleteItem(int index) {
    items_.erase(items_.begin() + index);
    if (itemIndex_ == index)
        itemIndex_ = -1;
    else if (itemIndex_ > index)
        --itemIndex_;
    ItemsChanged();
}

void ListBox::MoveItem(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    auto first = items_.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    Invalidate();
}

void ListBox::Clear() {
    items_.clear();
    itemIndex_ = -1;
    topIndex_ = 0;
    Invalidate();
}

void ListBox::SetItemHeight(int height) {
    itemHeight_ = std::max(1, height);
    SetTopIndex(topIndex_);
    Invalidate();
}

int ListBox::VisibleRows() const {
    return Height() / itemHeight_;
}

void ListBox::SetItemIndex(int index) {
    if (index < 0 || index >= Count())
        index = -1;
    if (index == itemIndex_)
        return;
    InvalidateItem(itemIndex_);
    itemIndex_ = index;
    InvalidateItem(itemIndex_);
    if (index < 0)
        return;
    if (index < topIndex_)
        SetTopIndex(index);
    else if (index >= topIndex_ + std::max(1, VisibleRows()))
        SetTopIndex(index - std::max(1, VisibleRows()) + 1);
}

void ListBox::SetTopIndex(int index) {
    index = std::clamp(index, 0, std::max(0, Count() - VisibleRows()));
    if (index == topIndex_)
        return;
    topIndex_ = index;
    Invalidate();
}

ScrollInfo ListBox::VerticalScrollInfo() const {
    return {0, Count() - 1, VisibleRows(), topIndex_};
}

int ListBox::ItemAtPos(gfx::Point p, bool existing) const {
    if (!ClientRect().Contains(p))
        return -1;
    const int index = topIndex_ + p.y / itemHeight_;
    if (index < Count())
        return index;
    return existing ? -1 : Count();
}

gfx::Rect ListBox::ItemRect(int index) const {
    const int top = (index - topIndex_) * itemHeight_;
    return {0, top, Width(), top + itemHeight_};
}

void ListBox::InvalidateItem(int index) {
    if (index < 0 || index >= Count())
        return;
    dirtyRows_.push_back(index);
    RequestPaint();
}

void ListBox::ContentInvalidated() {
    allDirty_ = true;
}

void ListBox::BoundsChanged() {
    CustomControl::BoundsChanged();
    allDirty_ = true;
    SetTopIndex(topIndex_);
}

void ListBox::PaintRequested() {
    if (Surface().Width() != Width() || Surface().Height() != Height()) {
        Surface().SetSize(Width(), Height());
        allDirty_ = true;
    }
    if (allDirty_) {
        Paint(Canvas());
    } else {
        for (int index : dirtyRows_)
            if (index < Count() && ItemRect(index).Intersected(ClientRect()).Height() > 0)
                DrawRow(Canvas(), index);
    }
    allDirty_ = false;
    dirtyRows_.clear();
}

void ListBox::Paint(TextCanvas& canvas) {
    int i = topIndex_;
    for (; i < Count() && (i - topIndex_) * itemHeight_ < Height(); ++i)
        DrawRow(canvas, i);
    // Rows erase their own rectangles; only the space below the last one is left.
    canvas.SetBrushColor(Color());
    canvas.FillRect({0, (i - topIndex_) * itemHeight_, Width(), Height()});
}

void ListBox::DrawRow(TextCanvas& canvas, int index) {
    const gfx::Rect rect = ItemRect(index);
    canvas.SetBrushColor(Color());
    canvas.FillRect(rect);
    RowState state;
    state.selected = index == itemIndex_;
    state.focused = state.selected && Focused();
    if (OnDrawItem) {
        OnDrawItem(*this, index, rect, state);
        return;
    }
    canvas.SetFont(font_);
    canvas.SetTextColor(fontColor_);
    canvas.SetTextTransparent(true);
    canvas.TextOut(rect.left + 2, rect.top, items_[index]);
}

void ListBox::SelectByUser(int index) {
    const int before = itemIndex_;
    SetItemIndex(index);
    if (itemIndex_ != before && OnSelect)
        OnSelect(*this);
}

void ListBox::MouseDown(const MouseEvent& e) {
    if (e.button == MouseButton::Left) {
        SetFocus();
        const int row = ItemAtPos(e.pos, true);
        if (row >= 0)
            SelectByUser(row);
        pressed_ = true;
        dragging_ = false;
        pressPos_ = e.pos;
    }
    CustomControl::MouseDown(e);
}

void ListBox::MouseMove(const MouseEvent& e) {
    CustomControl::MouseMove(e);
    if (!pressed_ || !e.shift.left)
        return;
    if (!dragging_) {
        const int threshold = QApplication::startDragDistance();
        const bool past = std::abs(e.pos.x - pressPos_.x) >= threshold ||
                          std::abs(e.pos.y - pressPos_.y) >= threshold;
        if (!past || itemIndex_ < 0)
            return;
        dragging_ = true;
    }
    dropAccepted_ = false;
    if (!ClientRect().Contains(e.pos))
        return;
    bool accept = true;
    if (OnDragOver)
        OnDragOver(*this, e.pos, accept);
    dropAccepted_ = accept;
}

void ListBox::Click() {
    if (!dragging_)
        CustomControl::Click();
}

void ListBox::MouseUp(const MouseEvent& e) {
    if (e.button == MouseButton::Left) {
        const bool drop = dragging_ && dropAccepted_ && ClientRect().Contains(e.pos);
        pressed_ = false;
        dragging_ = false;
        dropAccepted_ = false;
        if (drop && OnDragDrop)
            OnDragDrop(*this, e.pos);
    }
    CustomControl::MouseUp(e);
}

bool ListBox::KeyDown(const KeyEvent& e) {
    if (CustomControl::KeyDown(e))
        return true;
    if (Count() == 0)
        return false;
    const int page = std::max(1, VisibleRows() - 1);
    const int at = itemIndex_;
    int to = at;
    switch (e.key) {
    case Key::Up:
        to = at < 0 ? 0 : at - 1;
        break;
    case Key::Down:
        to = at + 1;
        break;
    case Key::PageUp:
        to = at - page;
        break;
    case Key::PageDown:
        to = at < 0 ? page : at + page;
        break;
    case Key::Home:
        to = 0;
        break;
    case Key::End:
        to = Count() - 1;
        break;
    default:
        return false;
    }
    SelectByUser(std::clamp(to, 0, Count() - 1));
    return true;
}

bool ListBox::MouseWheel(const WheelEvent& e) {
    return CustomControl::MouseWheel(e);
}

} // namespace ui
