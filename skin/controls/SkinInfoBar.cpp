/*
 * Draws one rendered line of text twice over a background picture and lets the mouse drag it. Both
 * offsets and the drag live in state_: the position setters and mouse handlers change it and then
 * call RepaintChanged, and Paint wraps the offsets before drawing.
 */
#include "skin/controls/SkinInfoBar.h"

namespace quib {

namespace {

ui::Font InfoBarFont() {
    ui::Font font = ui::Font::Pixels("Tahoma", 12, 700);
    font.averageWidth = 5;
    return font;
}

} // namespace

// strip_ is rendered from text_ and font_, so both must stay declared before it in the class.
SkinInfoBar::SkinInfoBar(ui::Control* parent)
    : ui::CustomControl(parent)
    , font_(InfoBarFont())
    , strip_(ui::TextStrip::Render(text_, font_)) {
    SetCursor(ui::Cursor::Hand);
    // Every paint covers the bar with its background: the face beneath is not repainted.
    SetOpaque(true);
}

// An equal text returns early and keeps the strip already rendered.
void SkinInfoBar::SetText(std::string text) {
    if (text == text_)
        return;
    text_ = std::move(text);
    strip_ = ui::TextStrip::Render(text_, font_);
}

void SkinInfoBar::SetBackground(const gfx::Bitmap& picture) {
    background_ = picture.Clone();
    Invalidate();
}

// Painted at once; only the columns the line moved over go to the screen again.
void SkinInfoBar::SetPosition(int v) {
    state_.SetPosition(v);
    RepaintChanged();
}

void SkinInfoBar::SetPosition2(int v) {
    state_.SetPosition2(v);
    RepaintChanged();
}

void SkinInfoBar::Paint(ui::TextCanvas& canvas) {
    canvas.CopyRect(ClientRect(), background_, ClientRect());
    canvas.SetTextColor(gfx::RGB(255, 255, 255));
    canvas.SetTextTransparent(true);
    // Wrapping changes state_, so it must come before the two offsets are read. The length passed
    // is in code points, not bytes.
    state_.WrapForPaint(Width(), CountCodePoints(text_));
    canvas.DrawStrip(state_.Position(), 0, strip_);
    canvas.DrawStrip(state_.Position2(), 0, strip_);
    canvas.SetTextTransparent(false);
}

void SkinInfoBar::MouseDown(const ui::MouseEvent& e) {
    ui::CustomControl::MouseDown(e);
    if (e.button == ui::MouseButton::Left)
        state_.Press(e.pos.x);
}

void SkinInfoBar::MouseMove(const ui::MouseEvent& e) {
    ui::CustomControl::MouseMove(e);
    // A move that leaves the state unchanged paints nothing.
    if (state_.Move(e.pos.x))
        RepaintChanged();
}

void SkinInfoBar::MouseUp(const ui::MouseEvent& e) {
    ui::CustomControl::MouseUp(e);
    if (e.button == ui::MouseButton::Left)
        state_.Release();
}

} // namespace quib
