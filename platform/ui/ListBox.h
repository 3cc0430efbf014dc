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

// An owner-drawn list of text lines with a fixed row height and single selection. It shows
// no scroll bar of its own. Row i covers y = (i - TopIndex) * ItemHeight to the next row, over
// the whole width; each row to be painted is first filled with Color() and then given to
// OnDrawItem (without a handler the line is written in the font's colour).
//
// A left press selects the row under it. Moving past the drag threshold with the button held
// starts dragging that (selected) row: OnDragOver runs on every pointer move over the list,
// and a release over the list whose last drag-over accepted runs OnDragDrop.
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

    // -1 when no row is selected. Setting it scrolls the row into view.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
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
    void SelectByUser(int index);
    void ItemsChanged();

    std::vector<std::string> items_;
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
