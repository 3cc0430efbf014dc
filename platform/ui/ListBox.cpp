/*
 * Keeps the lines and their selection flags in two parallel vectors and paints them onto a
 * retained surface. Changes to single rows are queued in dirtyRows_, while allDirty_ asks for a
 * full repaint; PaintRequested picks between the two and clears both. Mouse and key input ends in
 * SelectByUser, which updates selection, anchor and focused row and reports a change through
 * OnSelect. The programmatic setters use the same helpers but do not run OnSelect.
 */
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
    // Indices past the new end are dropped, and the top row is clamped again because fewer lines
    // may allow less scrolling.
    if (itemIndex_ >= Count())
        itemIndex_ = -1;
    if (anchor_ >= Count())
        anchor_ = -1;
    SetTopIndex(topIndex_);
    Invalidate();
}

void ListBox::AddItem(std::string text) {
    items_.push_back(std::move(text));
    selected_.push_back(0);
    ItemsChanged();
}

void ListBox::DeleteItem(int index) {
    // index must be a valid row; it is not checked here.
    items_.erase(items_.begin() + index);
    selected_.erase(selected_.begin() + index);
    // Focused row and anchor stay with their lines: deleting row 1 turns a focused row 3 into 2,
    // and deleting row 3 itself leaves -1.
    if (itemIndex_ == index)
        itemIndex_ = -1;
    else if (itemIndex_ > index)
        --itemIndex_;
    if (anchor_ == index)
        anchor_ = -1;
    else if (anchor_ > index)
        --anchor_;
    ItemsChanged();
}

void ListBox::MoveItem(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    // Rotates only the span between the two places, the same way for texts and flags. Moving 1 to
    // 3 turns A B C D E into A C D B E.
    auto move = [from, to](auto& v) {
        auto first = v.begin();
        if (from < to)
            std::rotate(first + from, first + from + 1, first + to + 1);
        else
            std::rotate(first + to, first + from, first + from + 1);
    };
    move(items_);
    move(selected_);
    Invalidate();
}

void ListBox::Clear() {
    items_.clear();
    selected_.clear();
    itemIndex_ = -1;
    anchor_ = -1;
    topIndex_ = 0;
    Invalidate();
}

void ListBox::SetItemHeight(int height) {
    // At least 1, because VisibleRows and ItemAtPos divide by it.
    itemHeight_ = std::max(1, height);
    SetTopIndex(topIndex_);
    Invalidate();
}

int ListBox::VisibleRows() const {
    // Counts whole rows only: a height of 100 with rows of 16 gives 6.
    return Height() / itemHeight_;
}

void ListBox::SetItemIndex(int index) {
    if (index < 0 || index >= Count())
        index = -1;
    SelectOnly(index);
    anchor_ = index;
    Focus(index);
}

bool ListBox::Selected(int index) const {
    return index >= 0 && index < Count() && selected_[static_cast<std::size_t>(index)];
}

std::vector<int> ListBox::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < Count(); ++i)
        if (selected_[static_cast<std::size_t>(i)])
            rows.push_back(i);
    return rows;
}

int ListBox::SelectedCount() const {
    // Counting the value 1 works because the flags hold nothing but 0 and 1.
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), 1));
}

void ListBox::SetSelectedRows(const std::vector<int>& rows, int focus) {
    // The wanted state is built first, so a row that stays selected is not switched off and on
    // again, and duplicate rows do no harm.
    std::vector<char> wanted(selected_.size(), 0);
    for (int row : rows)
        if (row >= 0 && row < Count())
            wanted[static_cast<std::size_t>(row)] = 1;
    for (int i = 0; i < Count(); ++i)
        SetSelected(i, wanted[static_cast<std::size_t>(i)]);
    Focus(focus >= 0 && focus < Count() ? focus : -1);
    anchor_ = itemIndex_;
}

void ListBox::SelectAll() {
    for (int i = 0; i < Count(); ++i)
        SetSelected(i, true);
}

void ListBox::SetSelected(int index, bool on) {
    // index must be valid. An unchanged flag returns early, so SelectOnly and SelectAll repaint
    // only the rows that differ.
    char& flag = selected_[static_cast<std::size_t>(index)];
    if (flag == static_cast<char>(on))
        return;
    flag = on;
    InvalidateItem(index);
}

void ListBox::SelectOnly(int index) {
    for (int i = 0; i < Count(); ++i)
        SetSelected(i, i == index);
}

// Moves the focus (ItemIndex) and scrolls its row into view; the selection stays.
void ListBox::Focus(int index) {
    if (index != itemIndex_) {
        // Both the old and the new row look different once the focus moves; InvalidateItem ignores
        // -1.
        InvalidateItem(itemIndex_);
        itemIndex_ = index;
        InvalidateItem(itemIndex_);
    }
    if (index < 0)
        return;
    // Scrolls by the least amount needed: with 6 visible rows and top 0, row 8 makes 8 - 6 + 1 = 3
    // the top. The minimum of 1 handles a list lower than a single row.
    if (index < topIndex_)
        SetTopIndex(index);
    else if (index >= topIndex_ + std::max(1, VisibleRows()))
        SetTopIndex(index - std::max(1, VisibleRows()) + 1);
}

void ListBox::SetTopIndex(int index) {
    // With 10 lines and 6 visible rows the last top index is 4; an empty list gives 0.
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
    // With top row 3 and height 16, y = 40 falls in row 3 + 2 = 5.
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
    // A taller list may have room for more rows, so the top index is clamped again as well.
    allDirty_ = true;
    SetTopIndex(topIndex_);
}

void ListBox::PaintRequested() {
    if (Surface().Width() != Width() || Surface().Height() != Height()) {
        // The rows drawn so far no longer fit the resized surface, so all of them are drawn again.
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
    // Includes a last row that is only partly visible.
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
    state.selected = selected_[static_cast<std::size_t>(index)];
    // A focused row that is not selected, as after a Ctrl+click that deselects it, is not drawn as
    // focused.
    state.focused = state.selected && index == itemIndex_ && Focused();
    if (OnDrawItem) {
        OnDrawItem(*this, index, rect, state);
        return;
    }
    canvas.SetFont(font_);
    canvas.SetTextColor(fontColor_);
    canvas.SetTextTransparent(true);
    canvas.TextOut(rect.left + 2, rect.top, items_[index]);
}

void ListBox::SelectByUser(int index, const ShiftState& shift) {
    // The state before the change is kept so that OnSelect runs only when the selection or the
    // focused row really changed.
    const int before = itemIndex_;
    const std::vector<char> selectedBefore = selected_;
    if (shift.shift) {
        // Without an anchor the range is the clicked row alone. With anchor 2 and row 8 selected,
        // Shift on row 5 leaves 2 to 5, while Ctrl+Shift keeps 8 too.
        const int from = anchor_ >= 0 ? anchor_ : index;
        for (int i = 0; i < Count(); ++i) {
            const bool inRange = i >= std::min(from, index) && i <= std::max(from, index);
            if (inRange || !shift.control)
                SetSelected(i, inRange || (shift.control && Selected(i)));
        }
        // The anchor stays put, so the next Shift click or key extends from the same row.
        anchor_ = from;
    } else if (shift.control) {
        SetSelected(index, !Selected(index));
        anchor_ = index;
    } else {
        SelectOnly(index);
        anchor_ = index;
    }
    Focus(index);
    if ((itemIndex_ != before || selected_ != selectedBefore) && OnSelect)
        OnSelect(*this);
}

void ListBox::MouseDown(const MouseEvent& e) {
    if (e.button == MouseButton::Left) {
        SetFocus();
        const int row = ItemAtPos(e.pos, true);
        const bool plain = !e.shift.shift && !e.shift.control;
        // A plain press on a row of a larger selection changes only the focus; MouseUp narrows the
        // selection if no drag followed.
        pressedInSelection_ = plain && Selected(row) && SelectedCount() > 1;
        if (pressedInSelection_)
            Focus(row);
        else if (row >= 0)
            SelectByUser(row, e.shift);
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
        // The pressed row must still be selected, so a Ctrl press that has just deselected it
        // starts no drag.
        if (!past || !Selected(itemIndex_))
            return;
        dragging_ = true;
    }
    // Reset on each move, so leaving the list withdraws an earlier acceptance.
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
        // Worked out before the drag state is cleared below; the clearing comes before OnDragDrop,
        // so the handler already sees Dragging() as false.
        const bool drop = dragging_ && dropAccepted_ && ClientRect().Contains(e.pos);
        // A click on a row of a larger selection that did not become a drag selects it alone.
        if (pressedInSelection_ && !dragging_)
            SelectByUser(itemIndex_, {});
        pressedInSelection_ = false;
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
    // Leaves early also because the clamp below needs at least one row.
    if (Count() == 0)
        return false;
    if (e.key == Key::Letter && e.letter == 'A' && e.shift.control && !e.shift.alt) {
        // SelectAll does not report, so the change is detected here; focused row and anchor stay
        // as they are.
        const std::vector<char> before = selected_;
        SelectAll();
        if (selected_ != before && OnSelect)
            OnSelect(*this);
        return true;
    }
    // One row less than fits, so a row of the old page stays in view: 6 visible rows move by 5.
    const int page = std::max(1, VisibleRows() - 1);
    const int at = itemIndex_;
    int to = at;
    switch (e.key) {
    case Key::Up:
        // With no focused row, Up and Down both go to the first row.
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
    // Only Shift is passed on, because Ctrl would make SelectByUser toggle the row.
    ShiftState extend;
    extend.shift = e.shift.shift;
    SelectByUser(std::clamp(to, 0, Count() - 1), extend);
    return true;
}

bool ListBox::MouseWheel(const WheelEvent& e) {
    return CustomControl::MouseWheel(e);
}

} // namespace ui
