/*
 * Moves the two copies of a scrolling line, by timer step, wrap or drag.
 */
#include "skin/logic/InfoBarState.h"

namespace quib {

void InfoBarState::SetPosition(int v) {
    p1_ = v;
    ++p2_;
}

void InfoBarState::WrapForPaint(int barWidth, int codePoints) {
    textWidth_ = kCharWidth * codePoints;
    if (p1_ > barWidth)
        p1_ = p2_ - textWidth_ - kGap;
    if (p2_ > barWidth)
        p2_ = p1_ - textWidth_ - kGap;
}

void InfoBarState::Press(int x) {
    dragging_ = true;
    grabOffset_ = x - p1_;
}

bool InfoBarState::Move(int x) {
    if (!dragging_)
        return false;
    p1_ = x - grabOffset_;
    p2_ = p1_ - textWidth_ - kGap;
    return true;
}

} // namespace quib
