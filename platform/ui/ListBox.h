#pragma once

#include "platform/ui/CustomControl.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

struct RowState {
    bool selected = false;
    bool focused = false; // the selected row of a list that has the keyboard focus
    friend bool operator==(const RowState&, const RowState&) = default;
};

// Vertical scroll information in the classic form.
struct ScrollInfo {
    int min = 0;
    int max = 0;  // row count - 1
    int page = 0; // rows wholly visible
    int pos = 0;  // the top row
    friend bool operator==(const ScrollInfo&, const ScrollInfo&) = default;
};

// An owner-drawn list of text lines with a fixed row height and a selection of any rows. It shows
// no scroll bar of its own. Row i covers y = (i - TopIndex) * ItemHeight to the next row, over
// the whole width; each row to be painted is first filled with Color() and then given to
// OnDrawItem (without a handler the line is written in the font's colour).
//
// A left press selects the row under it alone; with Ctrl it toggles that row, with Shift it
// extends the selection from the anchor (the last row clicked without Shift) to it. Shift
// with the arrow, page and Home/End keys extends the same way, Ctrl+A selects every row.
// ItemIndex is the focused row, the one the last click or key went to. A press on a row of
// a larger selection keeps the selection until the release, so that it can be dragged
// whole. Moving past the drag threshold with the button held starts dragging the selection:
// OnDragOver runs on every pointer move over the list, and a release over the list whose
// last drag-over accepted runs OnDragDrop.
class ListBox : public CustomControl {
public:
    explicit ListBox(Control* parent);

    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Item(int index) const { return items_.at(index); }
    const std::vector<std::string>& Items() const { return items_; }
    void AddItem(std::string text);
    void DeleteItem(int index);
    // Moves line `from` to place `to`; the lines between shift by one place.
    void MoveItem(int from, int to);
    void Clear();

    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    const ui::Font& Font() const { return font_; }
    void SetFont(const ui::Font& font) { font_ = font; }

    // -1 when no row is selected. Setting it selects that row alone (none for -1) and
    // scrolls it into view.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    bool Selected(int index) const;
    // The selected rows in list order.
    std::vector<int> SelectedRows() const;
    int SelectedCount() const;
    // Selects exactly these rows (others ignored) with `focus` as ItemIndex, which is
    // scrolled into view; no OnSelect.
    void SetSelectedRows(const std::vector<int>& rows, int focus);
    void SelectAll();
    int TopIndex() const { return topIndex_; }
    // Clamped to 0 .. max(0, Count - whole visible rows).
    void SetTopIndex(int index);
    int VisibleRows() const;
    ScrollInfo VerticalScrollInfo() const;
    void ScrollLineUp() { SetTopIndex(topIndex_ - 1); }
    void ScrollLineDown() { SetTopIndex(topIndex_ + 1); }

    // The row under p; with existing false a point below the last row gives Count(), with
    // existing true -1, as does any point outside the list.
    int ItemAtPos(gfx::Point p, bool existing) const;
    // The rectangle of row index in the list's pixels (outside the client area when the row
    // is scrolled away).
    gfx::Rect ItemRect(int index) const;
    // Redraws that row at the next paint (filled with Color() first).
    void InvalidateItem(int index);

    // Draw the row with TextCanvas; rect is the row's rectangle on the list's surface.
    std::function<void(ListBox&, int index, const gfx::Rect& rect, RowState state)> OnDrawItem;
    // A selection change made by the user (mouse or keyboard).
    std::function<void(ListBox&)> OnSelect;
    // pos in the list's pixels. accept starts true.
    std::function<void(ListBox&, gfx::Point pos, bool& accept)> OnDragOver;
    std::function<void(ListBox&, gfx::Point pos)> OnDragDrop;
    bool Dragging() const { return dragging_; }

    void MouseDown(const MouseEvent& e) override;
    void MouseMove(const MouseEvent& e) override;
    void MouseUp(const MouseEvent& e) override;
    void Click() override;
    bool KeyDown(const KeyEvent& e) override;
    // The list does not scroll by the wheel itself: unhandled steps go to its window.
    bool MouseWheel(const WheelEvent& e) override;

protected:
    void Paint(TextCanvas& canvas) override;
    void PaintRequested() override;
    void BoundsChanged() override;
    void ContentInvalidated() override;

private:
    void DrawRow(TextCanvas& canvas, int index);
    void SelectByUser(int index, const ShiftState& shift);
    void SelectOnly(int index);
    void SetSelected(int index, bool on);
    void Focus(int index);
    void ItemsChanged();

    std::vector<std::string> items_;
    std::vector<char> selected_; // one flag per line
    int anchor_ = -1;
    bool pressedInSelection_ = false;
    std::vector<int> dirtyRows_;
    bool allDirty_ = true;
    int itemHeight_ = 16;
    int itemIndex_ = -1;
    int topIndex_ = 0;
    ui::Font font_;
    gfx::Color fontColor_ = 0xFFFFFF;
    bool pressed_ = false;
    bool dragging_ = false;
    bool dropAccepted_ = false;
    gfx::Point pressPos_;
};

} // namespace ui
