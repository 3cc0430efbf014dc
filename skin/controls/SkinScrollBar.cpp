/*
 * Paints a scroll bar from four pictures and turns a drag into line scrolls of the list that host_
 * returns. Painting, hit testing and dragging each build their geometry from the current heights,
 * so they agree on the layout even after a picture changes. MouseDown arms the drag, MouseMove
 * passes it to DragTo and MouseUp ends it, while share_ carries the last row between moves.
 */
#include "skin/controls/SkinScrollBar.h"

#include <cstdlib>

namespace quib {

SkinScrollBar::SkinScrollBar(ui::Control* parent, ScrollBarHost& host, ScrollShare& share)
    : ui::CustomControl(parent)
    , host_(host)
    , share_(share) {
    SetOpaque(true);
    // share_ is borrowed and may hold an earlier value; a flag left true would make MouseMove drop
    // every move.
    share_.ScrollBusy = false;
}

void SkinScrollBar::SetBtnUp(const gfx::Bitmap& picture) {
    btnUp_ = picture.Clone();
    Invalidate();
}

void SkinScrollBar::SetBtnDown(const gfx::Bitmap& picture) {
    btnDown_ = picture.Clone();
    Invalidate();
}

void SkinScrollBar::SetImage(const gfx::Bitmap& picture) {
    image_ = picture.Clone();
    Invalidate();
}

void SkinScrollBar::SetSlider(const gfx::Bitmap& picture) {
    slider_ = picture.Clone();
    Repaint();
}

void SkinScrollBar::SetPosition(int v) {
    position_ = v;
    Repaint();
}

void SkinScrollBar::SetMax(int v) {
    max_ = v;
    Repaint();
}

void SkinScrollBar::SetShowSlider(bool show) {
    showSlider_ = show;
    Invalidate();
}

ScrollBarGeometry SkinScrollBar::Geometry() const {
    // The order is that of the struct's fields: full height, top button, bottom button, slider.
    return {Height(), btnUp_.Height(), btnDown_.Height(), slider_.Height()};
}

void SkinScrollBar::Paint(ui::TextCanvas& canvas) {
    const ScrollBarGeometry g = Geometry();
    const int w = Width();
    const int top = g.SliderTop(max_, position_);
    canvas.CopyRect({0, 0, w, g.up}, btnUp_, {0, 0, w, g.up});
    // The track is stretched over H - D rows from the top button down, so its lower end lies
    // under the bottom button, which covers it.
    canvas.CopyRect(gfx::Rect::FromSize(0, g.up, w, g.height - g.down), image_,
                    {0, 0, image_.Width(), image_.Height()});
    // With a height of 200 and buttons of 10 the track fills rows 10 to 199 and this button covers
    // 190 to 199. The slider is drawn last, over the track.
    const int downTop = g.height - g.down;
    canvas.CopyRect({0, downTop, w, g.height}, btnDown_, {0, 0, w, g.down});
    if (showSlider_)
        canvas.CopyRect({0, top, w, top + g.slider}, slider_, {0, 0, w, g.slider});
}

void SkinScrollBar::MouseDown(const ui::MouseEvent& e) {
    ui::CustomControl::MouseDown(e);
    // A press anywhere in the track starts the drag, not just one on the slider, but not while the
    // slider is hidden.
    if (e.button == ui::MouseButton::Left && showSlider_ && Geometry().InTrack(e.pos.y))
        dragging_ = true;
}

void SkinScrollBar::MouseMove(const ui::MouseEvent& e) {
    ui::CustomControl::MouseMove(e);
    if (dragging_ && !share_.ScrollBusy) {
        // The flag spans the whole of DragTo, so a move that arrives while the list scrolls cannot
        // start a second scroll from a stale row.
        share_.ScrollBusy = true;
        DragTo(e.pos.y);
        share_.ScrollBusy = false;
    }
}

void SkinScrollBar::DragTo(int y) {
    ui::ListBox* list = host_.CurrentList();
    if (list == nullptr)
        return;
    // Drag compares the mouse row with the last row in share_.ScrollPos and fills step; false
    // leaves list and slider as they are.
    ScrollBarGeometry::DragStep step{};
    if (!Geometry().Drag(y, max_, list->VerticalScrollInfo().max, share_.ScrollPos, step))
        return;
    // The sign gives the direction and the size the number of calls: -3 means three ScrollLineUp
    // calls.
    for (int i = 0; i < std::abs(step.linesToMove); ++i) {
        if (step.linesToMove < 0)
            list->ScrollLineUp();
        else
            list->ScrollLineDown();
    }
    // Stored after the list has moved, so that the next move counts its lines from this row.
    position_ = step.position;
    share_.ScrollPos = step.row;
    Repaint();
}

void SkinScrollBar::MouseUp(const ui::MouseEvent& e) {
    ui::CustomControl::MouseUp(e);
    if (e.button == ui::MouseButton::Left)
        dragging_ = false;
}

} // namespace quib
