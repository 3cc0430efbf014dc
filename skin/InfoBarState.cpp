/*
 * Tracks two positions of a scrolling text; one that passes the bar's width is put a text width
 * and a gap to the left of the other. Move relies on the text width that WrapForPaint stored last.
 */
#include "skin/InfoBarState.h"

namespace quib {

// Continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once.
int CountCodePoints(std::string_view utf8) {
    int count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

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
