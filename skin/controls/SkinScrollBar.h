#pragma once

#include "platform/ui/CustomControl.h"
#include "platform/ui/ListBox.h"
#include "skin/logic/ScrollBarGeometry.h"

namespace quib {

// What the scroll bar shares with the playlist window's row painter and wheel handlers.
struct ScrollShare {
    // The top row the current list was last scrolled to, as far as the bar and the playlist
    // know; scrolling the list in other ways leaves it behind until a row is painted.
    int ScrollPos = 0;
    // True while the bar handles a mouse move; a move arriving meanwhile is dropped.
    bool ScrollBusy = false;
};

// What the scroll bar needs of the playlist window.
class ScrollBarHost {
public:
    virtual ~ScrollBarHost() = default;
    // The list box of the current tab, or nullptr.
    virtual ui::ListBox* CurrentList() = 0;
};

// The playlist window's thin vertical scroll bar: a top button, a stretched track, a bottom
// button and a slider. Its only input is a drag in the track, which scrolls the current list
// line by line.
class SkinScrollBar : public ui::CustomControl {
public:
    // host and share are borrowed and must outlive the bar.
    SkinScrollBar(ui::Control* parent, ScrollBarHost& host, ScrollShare& share);
    using ui::CustomControl::SetPosition; // the control's place; SetPosition(v) is the value

    void SetBtnUp(const gfx::Bitmap& picture);
    void SetBtnDown(const gfx::Bitmap& picture);
    void SetImage(const gfx::Bitmap& picture);
    void SetSlider(const gfx::Bitmap& picture); // painted at once
    const gfx::Bitmap& BtnUp() const { return btnUp_; }
    const gfx::Bitmap& BtnDown() const { return btnDown_; }
    const gfx::Bitmap& Image() const { return image_; }
    const gfx::Bitmap& Slider() const { return slider_; }

    int Position() const { return position_; }
    void SetPosition(int v); // not clamped; painted at once
    int Max() const { return max_; }
    void SetMax(int v); // painted at once
    bool ShowSlider() const { return showSlider_; }
    void SetShowSlider(bool show);
    bool Dragging() const { return dragging_; }
    // Where the slider's top is drawn.
    int SliderTop() const { return Geometry().SliderTop(max_, position_); }

    void MouseDown(const ui::MouseEvent& e) override;
    void MouseMove(const ui::MouseEvent& e) override;
    void MouseUp(const ui::MouseEvent& e) override;

protected:
    void Paint(ui::TextCanvas& canvas) override;

private:
    ScrollBarGeometry Geometry() const;
    void DragTo(int y);

    ScrollBarHost& host_;
    ScrollShare& share_;
    gfx::Bitmap btnUp_;
    gfx::Bitmap btnDown_;
    gfx::Bitmap image_;
    gfx::Bitmap slider_;
    int position_ = 0;
    int max_ = 10;
    bool dragging_ = false;
    bool showSlider_ = false;
};

} // namespace quib
